"""What the Python module's tests share: the sample pages, the tool they are
held against, one Detector, and programs they need."""

import json
import os
import re
import shutil
import subprocess
from pathlib import Path

import pytest

SAMPLES = Path(os.environ.get("PGORIENT_SAMPLES_DIR", Path(__file__).parents[2] / "samples"))


def samples():
    """(path, code) of every sample page; the code is in its name."""
    pages = []
    for path in sorted(SAMPLES.iterdir()):
        found = re.search(r"-code(\d)", path.name)
        if found:
            pages.append((path, int(found.group(1))))
    return pages


def sample(name):
    return SAMPLES / name


def child_env(**changes):
    """The environment for a program other than Python that the tests start:
    without the sanitizer runtime an asan build preloads into Python, which
    the program (built with its own, or without) must not get."""
    env = dict(os.environ)
    env.pop("LD_PRELOAD", None)
    env.update(changes)
    return env


def run_tool(*arguments):
    """pgorient run on the arguments: (exit status, stdout, stderr)."""
    done = subprocess.run(
        [os.environ["PGORIENT_TOOL"], *map(str, arguments)],
        capture_output=True,
        text=True,
        env=child_env(),
    )
    return done.returncode, done.stdout, done.stderr


def tool_json(*arguments):
    status, out, err = run_tool("detect", "--json", *arguments)
    assert status in (0, 1), err
    return [json.loads(line) for line in out.splitlines()]


def require_program(name, package):
    """Skips without the program; under CI=true, where every package is
    installed, fails instead."""
    if shutil.which(name) is None:
        message = f"{name} is missing; install the Debian package {package}."
        if os.environ.get("CI") == "true":
            pytest.fail(message)
        pytest.skip(message)


@pytest.fixture(scope="session")
def detector():
    import pgorient

    return pgorient.Detector()
