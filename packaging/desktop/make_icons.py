#!/usr/bin/env python3
"""Draws the desktop icons from the loader's own title screen: the built
qx-menu in its window on a private Xvfb, the picture taken with ImageMagick's
import, shown in the 4:3 shape of a PC monitor and scaled into each hicolor
size. The PNGs it writes are committed; run it again when the title screen
changes.

    packaging/desktop/make_icons.py --build build
"""

import argparse
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent.parent
sys.path.insert(0, str(SOURCE / 'tests' / 'e2e'))
import x_session  # noqa: E402

ICON_NAME = 'org.example.quarrix_loader'
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
PICTURE = (720, 400)  # the VGA text mode's pixels
TITLE_BLUE = bytes((0x00, 0x00, 0xAA))


def title_screen(x, build, shot):
    """The title screen's window into shot (PNG): the picture unscaled, in its border."""
    env = x.env()
    for name in ('QX_KEYS', 'QX_FONT', 'WAYLAND_DISPLAY', 'SDL_VIDEODRIVER'):
        env.pop(name, None)
    env.update({'QX_CONSOLE': 'window', 'QX_ASPECT': 'square', 'QX_SOUND': 'off', 'SDL_AUDIODRIVER': 'dummy'})
    menu = subprocess.Popen([str(build / 'qx-menu')], cwd=SOURCE / 'disk', env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, start_new_session=True)
    try:
        window = x_session.wait_until(
            lambda: x.xdotool('search', '--onlyvisible', '--name', '^Quarrix Loader$').split(), 60, 'the window')[0]

        def picture():
            raw = subprocess.run(['import', '-window', window, '-depth', '8', 'rgb:-'], env=env,
                                 capture_output=True, timeout=60).stdout
            return TITLE_BLUE in raw
        x_session.wait_until(picture, 60, 'the title screen')
        time.sleep(0.5)  # any first frames drawn over
        subprocess.run(['import', '-window', window, '-depth', '8', 'png:' + str(shot)], env=env,
                       check=True, timeout=60)
    finally:
        x_session.stop(menu)


def write_icons(shot, out):
    for size in SIZES:
        target = out / ('%dx%d' % (size, size)) / 'apps' / (ICON_NAME + '.png')
        target.parent.mkdir(parents=True, exist_ok=True)
        # 4:3 in the square, the rest transparent; no time stamps, so that a
        # run on the same screen writes the same bytes.
        subprocess.run(['convert', str(shot), '-gravity', 'center', '-crop', '%dx%d+0+0' % PICTURE, '+repage',
                        '-resize', '%dx%d!' % (PICTURE[0], PICTURE[0] * 3 // 4),
                        '-filter', 'Box', '-resize', '%dx%d' % (size, size),
                        '-background', 'none', '-gravity', 'center', '-extent', '%dx%d' % (size, size),
                        '-strip', '-define', 'png:exclude-chunks=date,time', 'PNG32:' + str(target)],
                       check=True, timeout=60)
        print(target.relative_to(SOURCE))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', type=Path, default=SOURCE / 'build')
    args = parser.parse_args()
    missing = x_session.missing_programs(screenshots=True) + [p for p in ('convert',) if not shutil.which(p)]
    if missing:
        sys.exit('make_icons.py: missing ' + ', '.join(missing))
    with tempfile.TemporaryDirectory() as scratch, x_session.XServer('800x600x24') as x:
        shot = Path(scratch) / 'title.png'
        title_screen(x, args.build.resolve(), shot)
        write_icons(shot, HERE / 'icons')


if __name__ == '__main__':
    main()
