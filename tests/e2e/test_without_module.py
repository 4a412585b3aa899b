"""The programs copied away from their SDL module, as a machine without the
window's libraries has them: the terminal console, its bell and the viewer work
as ever; the window is one line."""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import terminal_session as ts
from test_speaker import BEL, TITLE


class WithoutModuleTest(ts.TestCase):
    def setUp(self):
        here = Path(tempfile.mkdtemp(prefix='qx-no-module-'))
        self.addCleanup(shutil.rmtree, here, True)
        self.programs = here / 'programs'
        self.programs.mkdir()
        for program in ('qx-menu', 'vyk'):
            shutil.copy2(Path(ts.BUILD) / program, self.programs / program)
        self.written = here / 'written'
        built, ts.BUILD = ts.BUILD, str(self.programs)
        self.addCleanup(setattr, ts, 'BUILD', built)

    def test_terminal_rings_the_bell_for_the_speaker(self):
        # Sound at its default: the device is tried, cannot load, the bell stands in.
        with self.session('qx-menu', env={'QX_SOUND': ''}) as s:
            s.wait_for_text(TITLE)
            pane = self.tmux.panes[s.name]
            self.tmux.cmd('pipe-pane', '-O', '-t', pane, 'cat >> %s' % self.written)
            s.press('x')
            s.press('Escape')
            self.assertEqual(s.wait_for_exit(), 0)
            s.wait_until(lambda: self.written.exists() and b'[exit ' in self.written.read_bytes(),
                         what='the terminal output in the pipe')
            self.tmux.cmd('pipe-pane', '-t', pane)
        self.assertIn(BEL, self.written.read_bytes())

    def test_viewer_shows_a_file(self):
        with self.session('vyk', args=['readme.doc'], env={'QX_SOUND': ''}) as s:
            first = (s.disk / 'README.DOC').read_bytes().split(b'\r\n')[0].decode('cp437').strip()
            s.wait_until(lambda: first in '\n'.join(s.rows()), what='the file on the screen')
            s.press('q')
            self.assertEqual(s.wait_for_exit(), 0)

    def test_window_is_one_line_naming_the_module(self):
        env = {k: v for k, v in os.environ.items() if k != 'QX_KEYS'}
        run = subprocess.run([str(self.programs / 'vyk'), 'README.DOC'], cwd=Path(ts.SOURCE) / 'disk',
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=30,
                             env=dict(env, QX_CONSOLE='window', DISPLAY=':987654'))
        err = run.stderr.decode()
        self.assertEqual(run.returncode, 2, err)
        self.assertEqual(err.count('\n'), 1, err)
        self.assertIn('quarrix-sdl.so', err)


if __name__ == '__main__':
    ts.main()
