#!/usr/bin/env bash
# The real program: an ERD view built with the palette and the Eigenschappen pane (a database,
# two tables with columns, a type from the type menu, a primary key, a foreign key whose
# relation appears with its crow's-foot ends, both tables dropped into the database), the
# database's SQL saved with "SQL opslaan…" through the GTK dialog; the file runs in SQLite and
# in a throwaway PostgreSQL cluster.
set -euo pipefail
bin=$1 probe=$2 shots=$3
mkdir -p "$shots"
source "$(dirname "$0")/lib.sh"

start_new_window

drag() {
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.2
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --window "$wid" $(($1 + ($3 - $1) * step / 10)) $(($2 + ($4 - $2) * step / 10))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}
name_it() {
  xdotool key ctrl+a
  xdotool type --delay 30 "$1"
  sleep 0.3
  xdotool key Return
  sleep 0.5
}
shot() { "$probe" screenshot "$wid" "$shots/$1" >/dev/null || true; }

# The Eigenschappen pane scrolled to its end: the last column's editor and the buttons under
# it stand at fixed places above the pane's bottom.
scroll_pane() {
  xdotool mousemove --window "$wid" 600 700
  sleep 0.2
  for _ in $(seq 1 25); do xdotool click 5; done
  sleep 0.5
}
# Coordinates of the default layout at 1200x800: the notation bar's "ERD"; in the Gereedschap
# pane the database (1028,210) and the table (1066,210); in the scrolled Eigenschappen pane the
# last column's type menu (455,605), "PK" (242,628), "Uniek" (366,628) and "FK naar" (360,650),
# "+ Kolom" (252,702) and, for a database, "SQL opslaan…" (352,702). The type menu opens above
# the pane: INTEGER (490,572), VARCHAR(255) (507,641); the "FK naar" list below it: klant
# (250,708).

# The ERD notation, then the database and two tables beside it.
click_at 222 37
click_at 1028 210
click_at 440 245
name_it "Verkoop"
click_at 1066 210
click_at 800 150
name_it "klant"
click_at 1066 210
click_at 800 300
name_it "bestelling"
shot erd-geplaatst.png

# klant: a second column of type VARCHAR(255) from the type menu, unique.
click_at 800 150
scroll_pane
click_at 252 702
scroll_pane
click_at 455 605
click_at 507 641
click_at 366 628
# bestelling: a second column of type INTEGER, made part of the primary key, referencing klant.
click_at 800 300
scroll_pane
click_at 252 702
scroll_pane
click_at 455 605
click_at 490 572
click_at 242 628
click_at 360 650
click_at 250 708
shot erd-kolommen.png

# Both tables into the database.
drag 800 135 430 190
drag 800 295 430 330
click_at 800 500
shot erd.png

# The database's SQL through "SQL opslaan…".
click_at 300 137
scroll_pane
click_at 352 702
wait_dialog Opslaan "no save dialog within 30 s of SQL opslaan…"
type_save_path "$work/verkoop.sql"
sql=$work/verkoop.sql
for _ in $(seq 1 300); do [ -s "$sql" ] && break; sleep 0.1; done
[ -s "$sql" ] || fail "no SQL file written"
cat "$sql"
grep -q '^-- Database: Verkoop$' "$sql" || fail "no database line"
grep -q 'FOREIGN KEY (kolom2) REFERENCES klant (id)' "$sql" || fail "no foreign key to klant"
grep -q 'kolom2 VARCHAR(255) UNIQUE' "$sql" || fail "no unique VARCHAR(255) column"
# klant is referenced: it comes first.
[ "$(grep -n 'CREATE TABLE klant' "$sql" | cut -d: -f1)" -lt "$(grep -n 'CREATE TABLE bestelling' "$sql" | cut -d: -f1)" ] ||
  fail "bestelling comes before the table it references"

# SQLite on a fresh file.
sqlite3 -bail "$work/verkoop.db" <"$sql" || fail "SQLite refused the script"
[ "$(sqlite3 "$work/verkoop.db" "SELECT count(*) FROM pragma_foreign_key_list('bestelling')")" = 1 ] ||
  fail "SQLite has no foreign key on bestelling"

# PostgreSQL in a cluster of its own, as the postgres user when run as root; its tools start
# in the cluster's folder, which that user may enter (the clone may lie in a private folder).
as=""
pgdir=$(mktemp -d)
chmod 755 "$pgdir" "$work"
chmod 644 "$sql"
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$pgdir"
  as="runuser -u postgres --"
fi
pgbin=/usr/lib/postgresql/15/bin
[ -x "$pgbin/initdb" ] || pgbin=$(dirname "$(command -v initdb)")
pg() { (cd "$pgdir" && $as "$@"); }
stop_pg() {
  pg "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$pgdir"
}
trap 'stop_pg; cleanup' EXIT
pg "$pgbin/initdb" -D "$pgdir/data" -A trust -U morvandel -E UTF8 --locale=C --no-sync >/dev/null ||
  fail "initdb failed"
pg "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/log" -o "-k $pgdir -c listen_addresses=''" -w start >/dev/null ||
  fail "PostgreSQL did not start"
pg psql -X -q -h "$pgdir" -U morvandel -d postgres -v ON_ERROR_STOP=1 -f "$sql" || fail "PostgreSQL refused the script"
[ "$(pg psql -X -At -h "$pgdir" -U morvandel -d postgres -c \
  "SELECT count(*) FROM pg_constraint WHERE contype = 'f' AND conrelid = 'bestelling'::regclass")" = 1 ] ||
  fail "PostgreSQL has no foreign key on bestelling"

# The model is not saved: the program is ended by the clean-up.
echo "erd test passed"
