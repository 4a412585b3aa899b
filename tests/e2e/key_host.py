"""Run inside a terminal emulator by test_terminal_keys.py:

    key_host.py WORK -- program args...   runs the program on the terminal (its
        pid in WORK/pid), then asks the terminal for its keyboard protocol
        flags (WORK/answer) and ends; while the program is stopped, asks
        into WORK/stopped-answer and lets it go on
    key_host.py --probe FILE              only asks, into FILE (for a program
        the loader runs: the terminal as it hands it over)

The answer file holds what the terminal said to CSI ? u followed by CSI c, in
hex; it is written once the device attributes have come."""

import os
import select
import signal
import subprocess
import sys
import termios
import time
import tty


def probe(path):
    saved = termios.tcgetattr(0)
    tty.setraw(0)
    try:
        os.write(1, b'\x1b[?u\x1b[c')
        got = b''
        deadline = time.monotonic() + 20
        while not (b'\x1b[?' in got and got.rstrip(b'\x00').endswith(b'c')) and time.monotonic() < deadline:
            ready, _, _ = select.select([0], [], [], 0.5)
            if ready:
                got += os.read(0, 1024)
    finally:
        termios.tcsetattr(0, termios.TCSADRAIN, saved)
    with open(path + '.part', 'w') as out:
        out.write(got.hex())
    os.rename(path + '.part', path)


def take_foreground():
    os.setpgrp()
    os.tcsetpgrp(0, os.getpid())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)


def main():
    if sys.argv[1] == '--probe':
        probe(sys.argv[2])
        return
    work = sys.argv[1]
    program = sys.argv[sys.argv.index('--') + 1:]
    # The program's own process group in the foreground, as a shell would
    # run it: a stop signal stops it only so.
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    child = subprocess.Popen(program, preexec_fn=take_foreground)
    with open(os.path.join(work, 'pid.part'), 'w') as out:
        out.write(str(child.pid))
    os.rename(os.path.join(work, 'pid.part'), os.path.join(work, 'pid'))
    while True:
        _, status = os.waitpid(child.pid, os.WUNTRACED)
        os.tcsetpgrp(0, os.getpgrp())
        if not os.WIFSTOPPED(status):
            break
        probe(os.path.join(work, 'stopped-answer'))
        os.tcsetpgrp(0, child.pid)
        os.killpg(child.pid, signal.SIGCONT)
    status = os.waitstatus_to_exitcode(status)
    with open(os.path.join(work, 'status'), 'w') as out:
        out.write(str(status))
    probe(os.path.join(work, 'answer'))
    time.sleep(60)  # the test closes the terminal


if __name__ == '__main__':
    main()
