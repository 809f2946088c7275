#!/usr/bin/env python3
"""Runs the tests under pressure: every CTest entry as several copies at once
on one core, to find the tests that pass alone but fail on a busy machine
(a wait that is too short, a flag read before the event that sets it).

    scripts/pressure.py [--build build] [--copies 10] [--cores 0,1,2,3]
                        [-R REGEX] [-E REGEX] [--timeout SECONDS]

Each entry runs as ctest would run it (its command, environment and working
folder), --copies times at once pinned to one core, each copy with a home
and data, config and cache folders of its own; different entries run on
the cores of --cores at the same time, one entry a core. Entries under a
private X server get one each, on display numbers apart. The longest
entries (from the last ctest run's timings, when there are some) start
first. The output of every failed copy is kept under <build>/pressure/
(--logs names another folder).
Prints one line per entry and a summary; the exit status is 1 when any
copy failed.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time


def tests_of(build, include, exclude):
    command = ["ctest", "--show-only=json-v1"]
    if include:
        command += ["-R", include]
    if exclude:
        command += ["-E", exclude]
    shown = json.loads(subprocess.run(command, cwd=build, check=True, capture_output=True, text=True).stdout)
    tests = []
    for test in shown["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if properties.get("DISABLED"):
            continue
        tests.append({
            "name": test["name"],
            "command": test["command"],
            "environment": properties.get("ENVIRONMENT", []),
            "directory": properties.get("WORKING_DIRECTORY", build),
            "pass": properties.get("PASS_REGULAR_EXPRESSION", []),
            "fail": properties.get("FAIL_REGULAR_EXPRESSION", []),
            "will_fail": bool(properties.get("WILL_FAIL")),
            "skip": properties.get("SKIP_RETURN_CODE"),
        })
    return tests


def passed(test, code, output):
    """Whether a copy passed, by ctest's rules for the entry."""
    if code == "timeout":
        return False
    if test["skip"] is not None and code == test["skip"]:
        return True
    text = output.decode("utf-8", "replace")
    # (CMake's "." matches a line end too.)
    if any(re.search(pattern, text, re.S) for pattern in test["fail"]):
        ok = False
    elif test["pass"]:
        ok = any(re.search(pattern, text, re.S) for pattern in test["pass"])
    else:
        ok = code == 0
    return ok != test["will_fail"]


def costs_of(build):
    """Seconds per entry from ctest's own record of its last runs."""
    costs = {}
    path = os.path.join(build, "Testing", "Temporary", "CTestCostData.txt")
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3:
                    costs[parts[0]] = float(parts[2])
    except OSError:
        pass
    return costs


class Runner:
    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.failed = []
        self.logs = args.logs or os.path.join(args.build, "pressure")
        shutil.rmtree(self.logs, ignore_errors=True)
        os.makedirs(self.logs)

    def copy_command(self, test, display):
        command = list(test["command"])
        # A private X server: each copy starts looking for a free display at
        # a number of its own, so copies do not race for one.
        if command and os.path.basename(command[0]) == "xvfb-run":
            command[1:1] = ["-n", str(display)]
        return command

    def run_entry(self, test, core, display_base):
        copies = []
        started = time.monotonic()
        for copy in range(self.args.copies):
            home = tempfile.mkdtemp(prefix="zevo-pressure-")
            env = dict(os.environ)
            for item in test["environment"]:
                key, _, value = item.partition("=")
                env[key] = value
            env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"))
            out = tempfile.TemporaryFile()
            process = subprocess.Popen(
                ["taskset", "-c", str(core)] + self.copy_command(test, display_base + 4 * copy),
                cwd=test["directory"], env=env, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                start_new_session=True)
            copies.append((process, out, home))
        failures = []
        deadline = started + self.args.timeout
        for copy, (process, out, home) in enumerate(copies):
            try:
                code = process.wait(timeout=max(1.0, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, 9)
                process.wait()
                code = "timeout"
            out.seek(0)
            output = out.read()
            if not passed(test, code, output):
                log = os.path.join(self.logs, "%s.%d.log" % (test["name"], copy))
                with open(log, "wb") as f:
                    f.write(output)
                failures.append((copy, code, log))
            out.close()
            shutil.rmtree(home, ignore_errors=True)
        seconds = time.monotonic() - started
        with self.lock:
            if failures:
                self.failed.append((test["name"], failures))
                codes = ", ".join(str(code) for _, code, _ in failures)
                print("FAIL %-40s %2d of %d copies (%s) %6.1f s, core %d"
                      % (test["name"], len(failures), self.args.copies, codes, seconds, core), flush=True)
            else:
                print("ok   %-40s %6.1f s, core %d" % (test["name"], seconds, core), flush=True)

    def run(self, tests):
        queue = list(tests)
        slots = [int(c) for c in self.args.cores.split(",")]

        def worker(slot, core):
            while True:
                with self.lock:
                    if not queue:
                        return
                    test = queue.pop(0)
                self.run_entry(test, core, self.args.display + 64 * slot)

        threads = [threading.Thread(target=worker, args=(slot, core)) for slot, core in enumerate(slots)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build"))
    parser.add_argument("--copies", type=int, default=10)
    parser.add_argument("--cores", default="0,1,2,3", help="comma-separated cores, one entry on each at a time")
    parser.add_argument("-R", dest="include", help="only the entries whose names match")
    parser.add_argument("-E", dest="exclude", help="leave out the entries whose names match")
    parser.add_argument("--timeout", type=float, default=1200, help="seconds for the copies of one entry")
    parser.add_argument("--display", type=int, default=2000, help="first private X display number")
    parser.add_argument("--logs", help="folder for the output of failed copies (emptied first; default <build>/pressure)")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)

    tests = tests_of(args.build, args.include, args.exclude)
    costs = costs_of(args.build)
    tests.sort(key=lambda t: -costs.get(t["name"], 0.0))
    print("%d entries, %d copies each, on cores %s" % (len(tests), args.copies, args.cores), flush=True)
    runner = Runner(args)
    started = time.monotonic()
    runner.run(tests)
    print("%d of %d entries failed under pressure (%.0f s); logs in %s"
          % (len(runner.failed), len(tests), time.monotonic() - started, runner.logs))
    for name, failures in sorted(runner.failed):
        print("  %s: %s" % (name, " ".join(os.path.basename(log) for _, _, log in failures)))
    return 1 if runner.failed else 0


if __name__ == "__main__":
    sys.exit(main())
