#!/bin/sh
# The install the manual gives, as a user does it: Debian's Python, a virtual
# environment that sees Debian's packages, pip with no package index at all
# (offline). Then the example laminate's load factor from the installed
# module, run outside the source tree so that nothing else is imported.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
python=${PYTHON:-/usr/bin/python3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$python" -m venv --system-site-packages "$work/venv"
(cd "$root" && "$work/venv/bin/python" -m pip install -q --no-build-isolation --no-index .)
cd "$work"
got=$(QUARVEN_EXAMPLES="$root/examples" "$work/venv/bin/python" -c '
import os, quarven
folder = os.environ["QUARVEN_EXAMPLES"]
assert quarven.__file__.startswith(os.getcwd()), quarven.__file__
materials = quarven.read_materials(folder + "/PROPERTY", folder + "/FSTRS.DAT")
laminate = quarven.Laminate("[0/±45/90]s", materials)
result = quarven.first_ply_failure(laminate, [1, 0, 0, 0, 0, 0], 120, 21, 0.5)
print(f"{result.load_factor:.4f} {result.critical_ply}")
')
if [ "$got" != "326.6989 4" ]; then
  echo "pip install: the installed module gives '$got', not '326.6989 4'" >&2
  exit 1
fi
echo "pip install --no-build-isolation --no-index: installed, load factor $got"
