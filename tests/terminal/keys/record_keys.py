"""Run inside a terminal by capture.py: puts the terminal in the modes the
loader uses (application keypad, and with --protocol the keyboard protocol's
flags) and appends every byte it receives to a file."""

import curses
import os
import sys
import termios
import tty

out_path = sys.argv[1]
protocol = '--protocol' in sys.argv
curses.setupterm()
smkx = curses.tigetstr('smkx') or b''
rmkx = curses.tigetstr('rmkx') or b''
saved = termios.tcgetattr(0)
tty.setraw(0)
os.write(1, smkx + (b'\x1b[>25u' if protocol else b''))
with open(out_path, 'ab', 0) as out:
    out.write(b'')
    os.rename(out_path, out_path)  # exists: the driver may begin
    open(out_path + '.ready', 'w').close()
    try:
        while True:
            data = os.read(0, 4096)
            if not data:
                break
            out.write(data)
    finally:
        os.write(1, rmkx + (b'\x1b[<u' if protocol else b''))
        termios.tcsetattr(0, termios.TCSADRAIN, saved)
