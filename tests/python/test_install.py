"""The package installed into a prefix: found there through PYTHONPATH as
the README says, with the library of the same prefix."""

import os
import subprocess
import sys

from conftest import child_env


def test_the_installed_package_runs_from_its_prefix(tmp_path):
    prefix = tmp_path / "prefix"
    subprocess.run([os.environ["CMAKE_COMMAND"], "--install", os.environ["PGORIENT_BUILD_DIR"],
                    "--prefix", prefix], check=True, capture_output=True, env=child_env())
    env = dict(os.environ, PYTHONPATH=str(prefix / "lib/python3/dist-packages"))
    script = (
        "import numpy, pgorient\n"
        "print(pgorient.__file__)\n"
        "print(pgorient.rotate(numpy.eye(3, 5, dtype=bool), 1).shape)\n"
        "print(*[line.split()[-1] for line in open('/proc/self/maps') if 'libpgorient' in line])\n"
    )
    done = subprocess.run([sys.executable, "-c", script], env=env, cwd=tmp_path,
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    package, shape, libraries = done.stdout.splitlines()
    assert package.startswith(str(prefix))
    assert shape == "(5, 3)"
    assert libraries and all(path.startswith(str(prefix)) for path in libraries.split())
