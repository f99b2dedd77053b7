// Answers FEEL unary-test questions with the @bpmn-io/feelin interpreter.
// Input: a file with one JSON object per line, {"cell": text, "input": value}.
// Output: one JSON object per line, {"value": true|false|null} or {"error": message}.
import { readFileSync } from 'node:fs';
import { unaryTest } from '@bpmn-io/feelin';

const lines = readFileSync(process.argv[2], 'utf8').split('\n').filter((l) => l.length > 0);
const out = [];
for (const line of lines) {
  const { cell, input } = JSON.parse(line);
  try {
    const result = unaryTest(cell, { '?': input });
    const value = result && typeof result === 'object' && 'value' in result ? result.value : result;
    out.push(JSON.stringify({ value: value === undefined ? null : value }));
  } catch (e) {
    out.push(JSON.stringify({ error: String(e && e.message ? e.message : e) }));
  }
}
process.stdout.write(out.join('\n') + (out.length ? '\n' : ''));
