// Reads BPMN 2.0 XML files with bpmn-moddle (installed under tests/outside/node_modules by
// scripts/setup.sh) and reports, per file, its warnings; exits 1 when any file gave a warning
// or could not be read.
import { readFileSync } from 'node:fs';
import { BpmnModdle } from 'bpmn-moddle';

const moddle = new BpmnModdle();
let failed = 0;
for (const file of process.argv.slice(2)) {
  try {
    const { rootElement, warnings } = await moddle.fromXML(readFileSync(file, 'utf8'));
    if (warnings.length > 0) {
      failed++;
      console.log(`${file}: ${warnings.length} warnings: ${warnings.map((w) => w.message).join(' | ')}`);
    } else {
      console.log(`${file}: ok, ${rootElement.rootElements.length} root elements`);
    }
  } catch (e) {
    failed++;
    console.log(`${file}: unreadable: ${e && e.message ? e.message : e}`);
  }
}
process.exit(failed > 0 ? 1 : 0);
