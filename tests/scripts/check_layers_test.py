#!/usr/bin/env python3
"""scripts/check-layers on small source trees, one include form a case.

Usage: check_layers_test.py PATH_TO_CHECK_LAYERS
"""
import pathlib
import subprocess
import sys
import tempfile

# Headers every case's tree holds.
HEADERS = ["common/c.h", "tessaly/store/x.h", "tessaly/engine/z.h", "tessaly/development/d.h",
           "kaltrin/store/y.h", "vazara/v.h", "platform/p.h", "spreadsheet/s.h"]

# (including file, include line, refused?)
CASES = [
    ("platform/a.cpp", '#include "tessaly/store/x.h"', True),
    ("platform/a.cpp", "#include <tessaly/store/x.h>", True),
    ("platform/a.cpp", '#include "../tessaly/store/x.h"', True),
    ("platform/a.cpp", '#include "tessaly//store/x.h"', True),
    ("platform/a.cpp", '#include "./../tessaly/store/../store/x.h"', True),
    ("platform/a.cpp", '#include "p.h"', False),
    ("platform/a.cpp", '#include "spreadsheet/s.h"', True),
    ("spreadsheet/a.cpp", '#include "platform/p.h"', False),
    ("spreadsheet/a.cpp", '#include "tessaly/store/x.h"', True),
    ("tessaly/shell/a.cpp", '#include "kaltrin/store/y.h"', True),
    ("tessaly/shell/a.cpp", "#include <vazara/v.h>", True),
    ("kaltrin/store/a.cpp", '#include "../../tessaly/store/x.h"', True),
    ("tessaly/store/a.cpp", '#include "x.h"', False),
    ("tessaly/store/a.cpp", '#include "../engine/z.h"', True),
    ("tessaly/asbuilt/a.cpp", '#include "tessaly/development/d.h"', True),
    ("tessaly/asbuilt/a.cpp", '#include "tessaly/engine/z.h"', False),
    ("common/a.cpp", '#include "c.h"', False),
    ("common/a.cpp", "#include <vector>", False),
    ("common/a.cpp", "#include <QString>", True),
    ("common/a.cpp", '#include "../platform/p.h"', True),
]


def main():
    script = sys.argv[1]
    failures = []
    for including, line, refused in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            src = pathlib.Path(tmp) / "src"
            for h in HEADERS:
                (src / h).parent.mkdir(parents=True, exist_ok=True)
                (src / h).write_text("#pragma once\n")
            (src / including).parent.mkdir(parents=True, exist_ok=True)
            (src / including).write_text(line + "\n")
            run = subprocess.run([sys.executable, script, str(src)], capture_output=True, text=True)
            if (run.returncode != 0) != refused:
                failures.append("%s with %s: %s (%s)" % (including, line, "passed" if run.returncode == 0 else
                                                         "refused", run.stderr.strip()))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
