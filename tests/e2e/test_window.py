"""The loader in its window, on an Xvfb of the test's own: the title
screen's boxes in their colours and glyphs at their pixels, Down Enter opens
README.DOC in the viewer, Esc Esc leaves the last screen up until a key
ends with status 0; the window's shape
under QX_ASPECT; the speaker playing beside the window; the name and icon
the desktop knows the window by (xprop). Keys go in through
xdotool, pixels come out through ImageMagick's import (x_session).

Run by CTest with --build DIR --source DIR; exits 77 (skipped) when Xvfb,
xdotool, import or the console font is missing.
"""

import argparse
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

import x_session
from test_speaker import RATE, bursts

BUILD = SOURCE = None
SANITIZED = False
SKIP = 77
FONT = Path('/usr/share/consolefonts/default8x16.psf.gz')
VGA = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
       (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
       (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
TIMEOUT = 60


def load_font():
    """The 256 glyphs of the PC font, 16 rows of 8 bits, in code page 437 order
    (by the font's Unicode table)."""
    data = gzip.decompress(FONT.read_bytes())
    assert data[:2] == b'\x36\x04' and data[3] == 16, 'not an 8x16 PSF1 font'
    count = 512 if data[2] & 1 else 256
    glyphs = [data[4 + i * 16:4 + i * 16 + 16] for i in range(count)]
    by_char = {}
    if data[2] & 6:
        table, at = data[4 + count * 16:], 0
        for g in range(count):
            in_seq = False
            while True:
                u = table[at] | table[at + 1] << 8
                at += 2
                if u == 0xFFFF:
                    break
                if u == 0xFFFE:
                    in_seq = True
                elif not in_seq:
                    by_char.setdefault(chr(u), g)
    return [glyphs[by_char.get(bytes([c]).decode('cp437'), c)] for c in range(256)]


def leak_settings():
    """In the sanitizer build, LeakSanitizer's suppressions for what SDL's
    libraries keep till exit."""
    if not SANITIZED or 'LSAN_OPTIONS' in os.environ:
        return {}
    return {'LSAN_OPTIONS': 'print_suppressions=0:suppressions=%s' % (SOURCE / 'tests/e2e/lsan_window.supp')}


def poll(what, check, timeout=TIMEOUT):
    return x_session.wait_until(check, timeout, what)


def display(size='1024x768'):
    return x_session.XServer(size + 'x24')


class Window:
    """A program's window on an X server, found once it shows by its process
    (pid) or else by its title: its pixels read back, keys pressed into it."""

    def __init__(self, env, title, running=lambda: True, pid=None):
        self.env, self.title, self.running, self.pid = env, title, running, pid
        self.window = poll('the window', self.find_window)

    def x(self, *args, check=True):
        return subprocess.run(list(args), env=self.env, capture_output=True, timeout=TIMEOUT, check=check)

    def find_window(self):
        self.running()
        by = ['--pid', str(self.pid)] if self.pid else ['--name', '^%s$' % self.title]
        found = self.x('xdotool', 'search', '--onlyvisible', *by, check=False)
        ids = found.stdout.split()
        return ids[0].decode() if ids else None

    def shot(self):
        """The window's pixels: (width, height, rgb bytes)."""
        geometry = self.x('xwininfo', '-id', self.window).stdout.decode()
        size = {k.strip(): v.strip() for k, v in (l.split(':', 1) for l in geometry.splitlines() if ':' in l)}
        w, h = int(size['Width']), int(size['Height'])
        rgb = self.x('import', '-window', self.window, '-depth', '8', 'rgb:-').stdout
        return w, h, rgb

    def press(self, *keys):
        self.x('xdotool', 'mousemove', '--window', self.window, '20', '20')
        self.x('xdotool', 'windowfocus', self.window, check=False)
        for key in keys:
            self.x('xdotool', 'key', key)


class WindowSession(Window):
    """build/PROGRAM in its window on a copy of the demo disk, or the command
    line argv started in the session's home, as a desktop starts programs:
    in a session of its own, with no terminal."""

    def __init__(self, x, program, env=None, argv=None):
        self.tmp = Path(tempfile.mkdtemp(prefix='qx-window-e2e-'))
        self.disk = self.tmp / 'disk'
        shutil.copytree(SOURCE / 'disk', self.disk)
        (self.tmp / 'drive_c').mkdir()
        self.env = {k: v for k, v in x.env().items()
                    if k not in ('QX_CONSOLE', 'QX_KEYS', 'WAYLAND_DISPLAY', 'QX_FONT', 'QX_ASPECT',
                                 'SDL_VIDEODRIVER', 'SDL_RENDER_DRIVER', 'COMSPEC')}
        self.env.update({'QX_DRIVE_C': str(self.tmp / 'drive_c'), 'QX_SOUND': 'off', 'SDL_AUDIODRIVER': 'dummy'})
        self.env.update(leak_settings())
        self.env.update(env or {})
        self.env.update({'HOME': str(self.tmp), 'XDG_DATA_HOME': str(self.tmp / 'data'),
                         'XDG_STATE_HOME': str(self.tmp / 'state')})
        # No terminal and a display: the window is chosen by itself.
        self.proc = subprocess.Popen(argv or [str(BUILD / program)], cwd=self.tmp if argv else self.disk,
                                     env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, start_new_session=True)
        super().__init__(self.env, program, self.still_running, pid=self.proc.pid)

    def still_running(self):
        if self.proc.poll() is not None:
            raise AssertionError('the program ended: ' + self.proc.stderr.read().decode())

    def name_and_icon(self):
        """The window's name and its _NET_WM_ICON: (width, height, 0xAARRGGBB pixels), or None."""
        shown = self.x('xprop', '-id', self.window, '-notype', '-f', '_NET_WM_ICON', '32c',
                       '_NET_WM_NAME', '_NET_WM_ICON').stdout.decode()
        props = dict(line.split(' = ', 1) for line in shown.splitlines() if ' = ' in line)
        name = props.get('_NET_WM_NAME', '').strip('"')
        if '_NET_WM_ICON' not in props:
            return name, None
        values = [int(v, 0) for v in props['_NET_WM_ICON'].split(',')]
        return name, (values[0], values[1], values[2:])

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=TIMEOUT)
        self.proc.stderr.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


class Picture:
    """A screenshot read as the VGA picture centred in the window, each of its
    pixels sx by sy of the window's."""

    def __init__(self, shot, font, sx=1, sy=1):
        self.w, self.h, self.rgb = shot
        self.sx, self.sy = sx, sy
        self.ox, self.oy = (self.w - 720 * sx) // 2, (self.h - 400 * sy) // 2
        self.font = font

    def pixel(self, x, y):
        at = (y * self.w + x) * 3
        return tuple(self.rgb[at:at + 3])

    def cell_pixel(self, col, row, px, py):
        """Picture pixel (px, py) of the cell; every window pixel it covers must agree."""
        x, y = self.ox + ((col - 1) * 9 + px) * self.sx, self.oy + ((row - 1) * 16 + py) * self.sy
        seen = {self.pixel(x + i, y + j) for i in range(self.sx) for j in range(self.sy)}
        return seen.pop() if len(seen) == 1 else None

    def cell_matches(self, col, row, ch, fg, bg):
        """The cell is the font's glyph for ch in fg on bg, ninth column included."""
        glyph = self.font[ch]
        for py in range(16):
            bits = glyph[py] << 1 | (glyph[py] & 1 if 0xC0 <= ch <= 0xDF else 0)
            for px in range(9):
                want = VGA[fg] if bits & (0x100 >> px) else VGA[bg]
                if self.cell_pixel(col, row, px, py) != want:
                    return False
        return True

    def text_matches(self, col, row, text, fg, bg):
        return all(self.cell_matches(col + i, row, c, fg, bg) for i, c in enumerate(text))


def leave(s, font, scale=(1, 1)):
    """Esc on the menu: the window keeps the last screen until a key, then the
    program ends; its exit status."""
    s.press('Escape')
    last = 'Quarrix Loader, exitted.'.encode('cp437')
    poll('the last screen', lambda: Picture(s.shot(), font, *scale).text_matches(1, 1, last, 15, 0))
    time.sleep(0.5)
    if s.proc.poll() is not None:
        raise AssertionError('the window closed before its last screen was read')
    s.press('space')
    return s.proc.wait(timeout=TIMEOUT)


class WindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = load_font()

    def session(self, x, program='qx-menu', env=None):
        s = WindowSession(x, program, env)
        self.addCleanup(s.close)
        return s

    def test_title_screen_viewer_and_leaving(self):
        with display() as d:
            s = self.session(d)
            title = '-=[ Quarrix ]=-'.encode('cp437')
            entry = b'Run Quarrix from floppy'
            pic = poll('the title screen', lambda: (lambda p: p if p.text_matches(33, 2, title, 15, 1) else None)(
                Picture(s.shot(), self.font)))
            # The boxes: blue title box, red menu box with the highlight, black box below.
            self.assertTrue(pic.cell_matches(5, 1, 0xDA, 15, 1))            # top-left corner
            self.assertTrue(pic.cell_matches(6, 1, 0xC4, 15, 1))            # its line joins the corner's
            self.assertEqual(pic.cell_pixel(7, 3, 4, 8), VGA[1])
            self.assertEqual(pic.cell_pixel(12, 12, 4, 8), VGA[4])
            self.assertTrue(pic.text_matches(29, 11, entry, 12, 7))
            self.assertTrue(pic.text_matches(30, 12, b'Read the "README.DOC"', 15, 4))
            self.assertTrue(pic.cell_matches(5, 19, 0xDA, 15, 0))
            # The border around the picture is the border colour, black.
            self.assertEqual(pic.pixel(pic.ox - 1, pic.oy - 1), VGA[0])
            # The window draws without GL: no GL library or driver is mapped.
            maps = Path('/proc/%d/maps' % s.proc.pid).read_text()
            self.assertIn('libSDL2', maps)
            for gl in ('libGL', 'libEGL', 'libLLVM', '_dri.so', 'libgallium'):
                self.assertNotIn(gl, maps)

            s.press('Down', 'Return')
            readme = (s.disk / 'README.DOC').read_bytes().split(b'\r\n')
            line = readme[1][:80]

            def viewer_shown():
                p = Picture(s.shot(), self.font)
                row = [c for c in range(len(line)) if line[c] != 0x20]
                # The viewer's text window starts at row 2 with the file's first line.
                ok = all(p.cell_matches(1 + c, 3, line[c], *self.colours(p, 1 + c, 3)) for c in row)
                return ok and not p.text_matches(33, 2, title, 15, 1)
            poll('README.DOC in the viewer', viewer_shown)

            s.press('Escape')
            poll('the menu again', lambda: Picture(s.shot(), self.font).text_matches(33, 2, title, 15, 1))
            self.assertEqual(leave(s, self.font), 0, s.proc.stderr.read().decode())

    def test_close_button_where_esc_does_not_leave_ends_the_program_with_its_line(self):
        # The installer's field takes Esc as a key of its own, so the window's
        # leaving keys run out: the program must end by its own status, the
        # end thrown from the window caught by the program.
        with display() as d:
            s = self.session(d)
            title = '-=[ Quarrix ]=-'.encode('cp437')
            poll('the title screen', lambda: Picture(s.shot(), self.font).text_matches(33, 2, title, 15, 1))
            s.press('Down', 'Down', 'Return')
            field = b'Enter path to install to...'
            poll('the installer', lambda: Picture(s.shot(), self.font).text_matches(27, 12, field, 15, 0))
            d.close_button(s.window)
            status = s.proc.wait(timeout=TIMEOUT)
            self.assertEqual((status, s.proc.stderr.read().decode()), (3, 'qx-menu: the window was closed\n'))

    def test_the_desktop_knows_the_window_by_the_programs_name_and_icon(self):
        png = SOURCE / 'packaging/desktop/icons/128x128/apps/org.example.quarrix_loader.png'
        rgba = subprocess.run(['convert', str(png), '-depth', '8', 'rgba:-'], capture_output=True,
                              check=True, timeout=TIMEOUT).stdout
        icon = (128, 128, [a << 24 | r << 16 | g << 8 | b for r, g, b, a in zip(*[iter(rgba)] * 4)])
        for program, argv, name in (('qx-menu', None, 'Quarrix Loader'),
                                    ('vyk', [str(BUILD / 'vyk'), 'disk/README.DOC'], 'disk/README.DOC')):
            with self.subTest(program=program), display() as d:
                s = WindowSession(d, program, argv=argv)
                self.addCleanup(s.close)
                # The icon is set before the first frame is drawn.
                poll('the first frame', lambda: s.shot()[2].strip(b'\0'))
                shown, got = s.name_and_icon()
                self.assertEqual((shown, got and got[:2]), (name, icon[:2]))
                self.assertTrue(got[2] == icon[2], "the window's icon is not the PNG's pixels")

    def test_the_pagers_window_is_named_after_the_file_on_view(self):
        with display() as d:
            s = WindowSession(d, 'vyk', argv=[str(BUILD / 'vyk'), 'disk/README.DOC', 'disk/QUARRX/QUARRX.S'])
            self.addCleanup(s.close)
            poll('the first name', lambda: s.name_and_icon()[0] == 'disk/README.DOC')
            s.press('colon', 'n')
            poll('the next name', lambda: s.name_and_icon()[0] == 'disk/QUARRX/QUARRX.S')
            s.press('colon', 'p')
            poll('the first name again', lambda: s.name_and_icon()[0] == 'disk/README.DOC')

    def colours(self, pic, col, row):
        """The cell's two colours: the one of the most pixels is its background."""
        counts = {}
        for py in range(16):
            for px in range(9):
                c = pic.cell_pixel(col, row, px, py)
                counts[c] = counts.get(c, 0) + 1
        ranked = sorted(counts, key=counts.get, reverse=True) + [None]
        bg, fg = ranked[0], ranked[1]
        return (VGA.index(fg) if fg in VGA else 0), VGA.index(bg)

    def test_the_game_runs_beside_the_window_which_takes_no_keys_and_shows_the_menu_after(self):
        if not shutil.which('dosbox'):
            self.skipTest('dosbox is not installed')
        title = '-=[ Quarrix ]=-'.encode('cp437')
        with display('1600x1200') as d:
            s = self.session(d, env={'QX_DOSBOX': ''})
            poll('the title screen', lambda: Picture(s.shot(), self.font).text_matches(33, 2, title, 15, 1))
            # Out of the way of DOSBox's window, which opens at the top left.
            s.x('xdotool', 'windowmove', '--sync', s.window, '800', '700')
            s.press('Return')
            dosbox = poll("DOSBox's window", lambda: s.x('xdotool', 'search', '--class', 'dosbox',
                                                          check=False).stdout.split())[0].decode()
            # The window keeps the screen as it stood, and keys typed into it go nowhere.
            poll('the running line', lambda: Picture(s.shot(), self.font).text_matches(1, 1, b'Running Quarrix', 15, 0))
            s.press('Escape', 'Escape')

            def key_sent_and_game_over():
                if s.x('xdotool', 'search', '--class', 'dosbox', check=False).stdout.split():
                    s.x('xdotool', 'windowfocus', '--sync', dosbox, 'key', 'space', check=False)
                    time.sleep(0.2)
                    return False
                return True
            poll('the game ended by a key', key_sent_and_game_over)
            poll('the title screen afresh', lambda: Picture(s.shot(), self.font).text_matches(33, 2, title, 15, 1))
            time.sleep(0.5)
            self.assertIsNone(s.proc.poll(), 'the Escs typed while the game ran reached the menu')
            self.assertEqual(leave(s, self.font), 0, s.proc.stderr.read().decode())

    def test_aspect_setting_shapes_the_window_and_its_pixels(self):
        # On this display 4:3 fits the picture twice as wide and three times as
        # high (the monitor's 1.35), square pixels twice each way.
        title = '-=[ Quarrix ]=-'.encode('cp437')
        for aspect, size, scale in (('4:3', (1472, 1248), (2, 3)), ('square', (1472, 832), (2, 2)),
                                    ('', (1472, 1248), (2, 3))):
            with self.subTest(aspect=aspect), display('1600x1300') as d:
                s = self.session(d, env={'QX_ASPECT': aspect})
                pic = poll('the title screen', lambda: (lambda p: p if p.text_matches(33, 2, title, 15, 1) else None)(
                    Picture(s.shot(), self.font, *scale)))
                self.assertEqual((pic.w, pic.h), size)
                self.assertTrue(pic.cell_matches(5, 1, 0xDA, 15, 1))
                self.assertEqual(leave(s, self.font, scale), 0, s.proc.stderr.read().decode())

    def test_resized_window_scales_the_picture_by_whole_numbers(self):
        title = '-=[ Quarrix ]=-'.encode('cp437')
        with display('2400x1300') as d:
            s = self.session(d, env={'QX_ASPECT': 'square'})
            # It opens as large as the display allows in whole steps: three times.
            for size, scale in (((2208, 1248), (3, 3)), ((1500, 1250), (2, 2)), ((800, 450), (1, 1)),
                                ((2300, 1290), (3, 3))):
                s.x('xdotool', 'windowsize', s.window, *map(str, size))

                def scaled(size=size, scale=scale):
                    shot = s.shot()
                    return shot[:2] == size and Picture(shot, self.font, *scale).text_matches(33, 2, title, 15, 1)
                poll('the picture at %dx%d' % scale, scaled)
            self.assertEqual(leave(s, self.font, scale), 0, s.proc.stderr.read().decode())

    def run_refusal(self, driver):
        """The menu's refusal of 'x' in the window with QX_SOUND unset and SDL's
        audio on driver: the bursts of sound the disk file got, and standard error."""
        with display() as d:
            raw = Path(tempfile.mkdtemp(prefix='qx-window-sound-')) / 'speaker.raw'
            self.addCleanup(shutil.rmtree, raw.parent, True)
            s = self.session(d, env={'QX_SOUND': '', 'SDL_AUDIODRIVER': driver,
                                          'SDL_DISKAUDIOFILE': str(raw)})
            title = '-=[ Quarrix ]=-'.encode('cp437')
            poll('the title screen', lambda: Picture(s.shot(), self.font).text_matches(33, 2, title, 15, 1))
            s.press('x')
            self.assertEqual(leave(s, self.font), 0)
            return bursts(raw), s.proc.stderr.read().decode()

    def test_unset_sound_plays_the_refusal_on_the_device_beside_the_window(self):
        played, err = self.run_refusal('disk')
        self.assertEqual(len(played), 1, played)
        start, end, runs = played[0]
        self.assertAlmostEqual((end - start) * 1000 / RATE, 30, delta=5)
        self.assertAlmostEqual(RATE * len(runs[:-1]) / (2 * sum(runs[:-1])), 200, delta=4)
        self.assertEqual(err, '')

    def test_unset_sound_without_a_device_leaves_the_window_silent(self):
        played, err = self.run_refusal('no-such-driver')
        self.assertEqual(played, [])
        self.assertEqual(err, '')

    def test_bad_font_aspect_or_display_is_one_line_and_opens_nothing(self):
        # The display does not exist: a window tried for a bad setting would fail differently.
        env = {k: v for k, v in os.environ.items()
               if k not in ('QX_KEYS', 'QX_ASPECT', 'QX_FONT', 'WAYLAND_DISPLAY', 'SDL_VIDEODRIVER')}
        cases = [({'QX_FONT': '/nonexistent/font.psf.gz'}, ['/nonexistent/font.psf.gz', 'console-data']),
                 ({'QX_FONT': str(SOURCE / 'README.md')}, ['README.md', 'not a PSF font', 'console-data']),
                 ({'QX_ASPECT': '16:9'}, ['QX_ASPECT', '4:3 or square']),
                 # No display: SDL's drivers that show nothing are not taken for one.
                 ({}, ['cannot open a window', 'DISPLAY=:987654']),
                 ({'DISPLAY': ''}, ['cannot open a window', 'no display'])]
        for extra, words in cases:
            run = subprocess.run([str(BUILD / 'qx-menu')], cwd=SOURCE / 'disk', stdin=subprocess.DEVNULL,
                                 capture_output=True, timeout=TIMEOUT,
                                 env=dict(env, QX_CONSOLE='window', DISPLAY=':987654', QX_SOUND='off') | leak_settings() | extra)
            err = run.stderr.decode()
            self.assertEqual(run.returncode, 2, err)
            self.assertEqual(err.count('\n'), 1, err)
            for word in words:
                self.assertIn(word, err)


def configure(build, source):
    """The build and the source the sessions use."""
    global BUILD, SOURCE, SANITIZED
    BUILD, SOURCE = Path(build).resolve(), Path(source).resolve()
    cache = BUILD / 'CMakeCache.txt'
    SANITIZED = cache.exists() and 'QX_SANITIZE:BOOL=ON' in cache.read_text()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', type=Path, required=True)
    parser.add_argument('--source', type=Path, required=True)
    args, rest = parser.parse_known_args()
    configure(args.build, args.source)
    missing = x_session.missing_programs(screenshots=True) + [t for t in ('xwininfo',) if not shutil.which(t)]
    if missing or not FONT.exists():
        print('skipped: missing ' + ', '.join(missing or [str(FONT)]))
        sys.exit(SKIP)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == '__main__':
    main()
