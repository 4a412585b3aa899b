"""Run inside a terminal emulator by test_terminal_keys.py:

    key_host.py WORK [--cursor N] -- program args...   runs the program on the
        terminal (its pid in WORK/pid, the terminal's modes before and after
        it in WORK/modes-before and modes-after, its tty's name in WORK/tty),
        then asks the terminal for its keyboard protocol flags and cursor
        style (WORK/answer) and ends; while the program is stopped, asks into
        WORK/stopped-answer and lets it go on. --cursor sets the cursor style
        N (CSI N SP q) first, as a user's shell might.
    key_host.py --probe FILE              only asks, into FILE (for a program
        the loader runs: the terminal as it hands it over)

The answer file holds what the terminal said to CSI ? u, DECRQSS for SP q and
CSI c, in hex; it is written once the device attributes have come."""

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
        os.write(1, b'\x1b[?u\x1bP$q q\x1b\\\x1b[c')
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


def write_file(work, name, text):
    with open(os.path.join(work, name + '.part'), 'w') as out:
        out.write(text)
    os.rename(os.path.join(work, name + '.part'), os.path.join(work, name))


def modes():
    return subprocess.run(['stty', '-g'], capture_output=True, text=True).stdout.strip()


def main():
    if sys.argv[1] == '--probe':
        probe(sys.argv[2])
        return
    work = sys.argv[1]
    options = sys.argv[2:sys.argv.index('--')]
    program = sys.argv[sys.argv.index('--') + 1:]
    if '--cursor' in options:
        os.write(1, b'\x1b[%s q' % options[options.index('--cursor') + 1].encode())
    write_file(work, 'tty', os.ttyname(0))
    write_file(work, 'modes-before', modes())
    # The program's own process group in the foreground, as a shell would
    # run it: a stop signal stops it only so.
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    child = subprocess.Popen(program, preexec_fn=take_foreground)
    write_file(work, 'pid', str(child.pid))
    while True:
        _, status = os.waitpid(child.pid, os.WUNTRACED)
        os.tcsetpgrp(0, os.getpgrp())
        if not os.WIFSTOPPED(status):
            break
        probe(os.path.join(work, 'stopped-answer'))
        os.tcsetpgrp(0, child.pid)
        os.killpg(child.pid, signal.SIGCONT)
    status = os.waitstatus_to_exitcode(status)
    write_file(work, 'modes-after', modes())
    with open(os.path.join(work, 'status'), 'w') as out:
        out.write(str(status))
    probe(os.path.join(work, 'answer'))
    time.sleep(60)  # the test closes the terminal


if __name__ == '__main__':
    main()
