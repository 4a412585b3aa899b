"""The loader on a floppy image in a real terminal: a 1.44 MB FAT12 image made
with mformat and mcopy, as an owner of the disk makes one, read through the
real mtools; its DOS programs in the real DOSBox (SDL's dummy drivers, or a
window on a private X server for the demo game)."""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import terminal_session as ts
import x_session
from test_dosbox import assemble_probe, children, end_the_demo_game, wait_for_the_demo_game
from test_dosbox import cannot_run as cannot_run_dos

TITLE = 'Thank you for buying Quarrix'
MTOOLS_ENV = dict(os.environ, MTOOLS_SKIP_CHECK='1')


def cannot_run():
    for tool in ('mformat', 'mcopy', 'mmd', 'mdir', 'mtype'):
        if not shutil.which(tool):
            return '%s is not installed (mtools)' % tool
    return None


def make_image(image, game):
    """The demo disk's README.DOC and game as an image at image."""
    disk = Path(ts.SOURCE) / 'disk'
    for argv in (['mformat', '-C', '-f', '1440', '-i', image, '::'],
                 ['mmd', '-i', image, '::/QUARRX'],
                 ['mcopy', '-i', image, str(disk / 'README.DOC'), '::/README.DOC'],
                 ['mcopy', '-i', image, str(game), '::/QUARRX/QUARRX.EXE']):
        subprocess.run(argv, check=True, env=MTOOLS_ENV, stdin=subprocess.DEVNULL)


def digest(path):
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


class ImageTest(ts.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(prefix='qx-image-'))
        self.image = self.dir / 'QUARRIX.IMG'
        make_image(str(self.image), Path(ts.SOURCE) / 'disk' / 'QUARRX' / 'QUARRX.EXE')

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def on_image(self, env=None):
        """The loader on the image; the session's folder is emptied, so only
        the image can give it its files."""
        environment = {'SDL_AUDIODRIVER': 'dummy', 'SDL_VIDEODRIVER': 'dummy', 'XDG_STATE_HOME': '',
                       'QX_DOSBOX': ''}
        environment.update(env or {})
        s = self.session('qx-menu', args=[str(self.image)], env=environment)
        for entry in s.disk.iterdir():
            shutil.rmtree(entry) if entry.is_dir() else entry.unlink()
        return s

    def number(self, s):
        return s.row(1)[1:14]

    def viewer_screens(self, s):
        """The viewer's screens from the menu: the first page, the next, the
        end, home again and a find; each when it has come."""
        s.wait_for_text(TITLE)
        screens = [s.cells()]
        steps = [
            (('Down', 'Enter'), lambda: self.number(s) == 'Line: (    1)'),
            (('PageDown',), lambda: self.number(s) == 'Line: (   24)'),
            (('End',), lambda: 'Enjoy the game!' in s.row(23)),
            (('Home',), lambda: self.number(s) == 'Line: (    1)'),
        ]
        for keys, came in steps:
            s.press(*keys)
            s.wait_until(came, what='the screen after %s' % ' '.join(keys))
            screens.append(s.cells())
        s.press('f')
        s.wait_for_text('Find:')
        s.type('installing')
        s.press('Enter')
        s.wait_until(lambda: '4. Installing to a hard drive' in s.row(12), what='the hit')
        screens.append(s.cells())
        s.press('q')
        s.wait_for_text(TITLE)
        return screens

    def test_the_viewer_and_the_installer_work_on_the_image_as_on_a_folder(self):
        with self.session('qx-menu') as s:
            from_folder = self.viewer_screens(s)
        os.chmod(self.image, 0o444)  # an owner's image may well be read-only
        before = digest(self.image)
        with self.on_image() as s:
            self.assertEqual(self.viewer_screens(s), from_folder)
            s.press('Down', 'Down', 'Enter')
            s.wait_for_text('Enter path to install to...')
            s.press('Enter')
            self.assertEqual(s.wait_for_exit(), 0)
            rows = [r.rstrip() for r in s.rows()]
            self.assertEqual(rows[3], 'Copying QUARRX.EXE...          1 file(s) copied')
            self.assertEqual(rows[5], 'Copying README.DOC...          1 file(s) copied')
            self.assertEqual(rows[8], 'Install complete.')
            disk = Path(ts.SOURCE) / 'disk'
            target = s.drive_c / 'QUARRX'
            self.assertEqual(sorted(os.listdir(target)), ['QUARRX.EXE', 'README.DOC'])
            self.assertEqual((target / 'README.DOC').read_bytes(), (disk / 'README.DOC').read_bytes())
            self.assertEqual((target / 'QUARRX.EXE').read_bytes(),
                             (disk / 'QUARRX' / 'QUARRX.EXE').read_bytes())
        self.assertEqual(digest(self.image), before)

    def test_a_dos_program_on_the_image_writes_into_the_working_copy_kept_between_runs(self):
        why = cannot_run_dos()
        if why:
            self.skipTest(why)
        probe = self.dir / 'PROBE.COM'
        assemble_probe(probe)
        make_image(str(self.image), probe)
        go = self.dir / 'GO'
        go.touch()
        subprocess.run(['mcopy', '-i', str(self.image), str(go), '::/GO'], check=True, env=MTOOLS_ENV)
        os.chmod(self.image, 0o444)
        before = digest(self.image)
        data = self.dir / 'data'  # one user's, for both runs of the loader
        copies = data / 'quarrix' / 'images'
        copy = copies / (before + '.img')
        for run in ('first', 'second'):
            with self.on_image(env={'XDG_DATA_HOME': str(data)}) as s:
                s.wait_for_text(TITLE)
                loader = s.program_pid()
                s.press('Enter')
                s.wait_until(lambda: children(loader), what='DOSBox started, %s run' % run)
                s.wait_until(lambda: not children(loader), timeout=30, what='the end of DOSBox')
                s.wait_for_text(TITLE)
                self.assertEqual((s.drive_c / 'ONC.TXT').read_bytes(), b'on C')
                s.press('Escape')
                self.assertEqual(s.wait_for_exit(), 0)
            listing = subprocess.run(['mdir', '-b', '-i', str(copy), '::/'], env=MTOOLS_ENV,
                                     capture_output=True, text=True).stdout
            self.assertIn('::/CURRENT.TXT', listing.split(), run)
            self.assertEqual(os.listdir(copies), [copy.name], 'one working copy, kept')
        self.assertEqual(digest(self.image), before, "the user's image is never written")

    def test_the_demo_game_runs_from_the_image_in_a_dosbox_window(self):
        why = cannot_run_dos()
        missing = x_session.missing_programs(screenshots=True)
        if why or missing:
            self.skipTest(why or 'not installed: ' + ', '.join(missing))
        with x_session.XServer('800x600x24') as x:
            with self.on_image(env={'DISPLAY': x.display, 'SDL_VIDEODRIVER': ''}) as s:
                s.wait_for_text(TITLE)
                loader = s.program_pid()
                s.press('Enter')
                window = wait_for_the_demo_game(s, x)
                self.assertEqual(s.row(1).rstrip(), 'Running Quarrix')
                end_the_demo_game(s, x, window, loader)
                s.wait_for_text(TITLE)
                s.press('Escape')
                self.assertEqual(s.wait_for_exit(), 0)

    def test_what_is_no_image_is_one_line_and_nothing_runs(self):
        whole = self.image.read_bytes()
        truncated = self.dir / 'CUT.IMG'
        truncated.write_bytes(whole[:300000])
        text = self.dir / 'notes.img'
        text.write_text('Not a disk at all, only some notes.\n' * 40)
        cases = [(truncated, 'truncated: 300000 bytes of the 1474560 its boot sector gives'),
                 (text, 'not a FAT floppy image (non DOS media)')]
        for image, why in cases:
            with self.subTest(image.name), self.session('qx-menu', args=[str(image)]) as s:
                self.assertEqual(s.wait_for_exit(), 1)
                rows = [r for r in s.rows() if r.strip()]
                self.assertEqual(rows[-1].strip(), '[exit 1]')
                self.assertEqual(''.join(r.ljust(80) for r in rows[:-1]).rstrip(),
                                 'qx-menu: %s: %s' % (image, why))


if __name__ == '__main__':
    if cannot_run():
        print('skipped: ' + cannot_run())
        sys.exit(ts.SKIP)
    ts.main()
