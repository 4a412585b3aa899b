"""An installation killed half-way through its copy, then installed again."""

import os
import signal
import time

import terminal_session as ts

TITLE = 'Thank you for buying Quarrix'
PROMPT = '\u2524 Enter path to install to... \u251c'
BIG = 1 << 30


def writing_into(pid, folder):
    """True once the process has a file of folder open with bytes written."""
    fds = '/proc/%d/fd' % pid
    try:
        entries = os.listdir(fds)
    except FileNotFoundError:
        return False
    for fd in entries:
        try:
            if os.path.dirname(os.readlink(os.path.join(fds, fd))) != folder:
                continue
            with open('/proc/%d/fdinfo/%s' % (pid, fd)) as f:
                if int(f.readline().split()[1]) > 0:
                    return True
        except (OSError, ValueError, IndexError):
            continue
    return False


def all_zero(path):
    with open(path, 'rb') as f:
        while block := f.read(1 << 20):
            if block.count(0) != len(block):
                return False
    return True


class CopyKilledTest(ts.TestCase):
    def install(self, s):
        s.wait_for_text(TITLE)
        s.press('Down', 'Down', 'Enter')
        s.wait_for_text(PROMPT)
        s.press('Enter')

    def test_a_copy_killed_half_way_leaves_nothing_and_a_new_install_is_clean(self):
        with self.session('qx-menu') as first:
            game = first.disk / 'QUARRX' / 'QUARRX.EXE'
            with open(game, 'wb') as f:
                f.truncate(BIG)  # sparse: quick to read, slow enough to write
            target = os.path.realpath(first.drive_c) + '/QUARRX'
            self.install(first)
            pid = first.program_pid()
            deadline = time.monotonic() + 30
            while not ((os.path.isdir(target) and os.listdir(target)) or writing_into(pid, target)):
                self.assertLess(time.monotonic(), deadline, 'the copy was not seen under way')
                time.sleep(0.001)
            os.kill(pid, signal.SIGKILL)
            self.assertEqual(first.wait_for_exit(), 128 + signal.SIGKILL)

            left = os.listdir(target)
            self.assertIn(left, [[], ['QUARRX.EXE']])
            if left:
                whole = os.path.join(target, 'QUARRX.EXE')
                self.assertEqual(os.path.getsize(whole), BIG)
                self.assertTrue(all_zero(whole))

            with self.session('qx-menu', env={'QX_DRIVE_C': str(first.drive_c)}) as second:
                self.install(second)
                self.assertEqual(second.wait_for_exit(), 0)
                self.assertEqual(sorted(os.listdir(target)), ['QUARRX.EXE', 'README.DOC'])
                for name, source in [('README.DOC', second.disk / 'README.DOC'),
                                     ('QUARRX.EXE', second.disk / 'QUARRX' / 'QUARRX.EXE')]:
                    with open(os.path.join(target, name), 'rb') as f:
                        self.assertEqual(f.read(), source.read_bytes(), name)


if __name__ == '__main__':
    ts.main()
