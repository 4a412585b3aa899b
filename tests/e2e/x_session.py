"""An X server of the test's own (Xvfb) for real terminal emulators and other
windows, with keys pressed through xdotool as a user would press them and
screenshots taken to see what shows.

    with XServer() as x:
        t = x.terminal('urxvt', ['python3', 'probe.py'], env={...})
        t.press('KP_Up', 'ctrl+Left')
        t.close()
        x.xdotool('search', '--class', 'dosbox')
        x.has_colour((0, 0, 0xAA))

Each terminal runs its command at 80x25 with the TERM it sets by itself.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

# name: (command line before the program, TERM it sets, window class, extra environment)
TERMINALS = {
    'xterm': (['xterm', '-tn', 'xterm-256color', '-geometry', '80x25', '-e'], 'xterm-256color', 'XTerm', {}),
    'urxvt': (['urxvt', '-tn', 'rxvt-unicode-256color', '-geometry', '80x25', '-e'], 'rxvt-unicode-256color',
              'URxvt', {}),
    'st': (['st', '-g', '80x25', '-e'], 'st-256color', 'st-256color', {}),
    'kitty': (['kitty', '--config', 'NONE', '-o', 'initial_window_width=80c', '-o', 'initial_window_height=25c',
               '-o', 'remember_window_size=no', '-o', 'enable_audio_bell=no', '--'], 'xterm-kitty', 'kitty',
              {'LIBGL_ALWAYS_SOFTWARE': '1'}),
    # A VTE terminal; only tests/terminal/keys/capture.py drives it.
    'xfce4-terminal': (['xfce4-terminal', '--disable-server', '--geometry', '80x25', '-x'], 'xterm-256color',
                       'Xfce4-terminal', {}),
}

PROGRAMS = ['Xvfb', 'xdotool']
SCREENSHOT = 'import'  # ImageMagick's


def missing_programs(terminals=(), screenshots=False):
    """The programs a test needs that are not installed."""
    needed = PROGRAMS + [TERMINALS[t][0][0] for t in terminals] + ([SCREENSHOT] if screenshots else [])
    return [p for p in needed if shutil.which(p) is None]


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError('timed out waiting for ' + what)
        time.sleep(0.05)


class XServer:
    """Xvfb on the first free display, as it picks it (-displayfd)."""

    def __init__(self, screen='1280x1024x24'):
        self.home = tempfile.mkdtemp(prefix='qx-x-')
        read, write = os.pipe()
        # -noreset: a server that resets when its last client goes refuses the
        # next one for a moment, and each test starts a terminal of its own.
        self.process = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write), '-screen', '0', screen, '-nolisten', 'tcp', '-noreset'],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        number = b''
        with os.fdopen(read, 'rb') as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise AssertionError('Xvfb did not start')
        self.display = ':' + number.decode()
        self.terminals = []

    def env(self):
        environment = dict(os.environ)
        environment.update({'DISPLAY': self.display, 'HOME': self.home, 'XDG_CONFIG_HOME': self.home})
        for name in ('TERM', 'COLORTERM', 'TMUX', 'WINDOWID', 'TERM_PROGRAM', 'XTERM_VERSION', 'VTE_VERSION',
                     'KITTY_WINDOW_ID'):
            environment.pop(name, None)
        return environment

    def xdotool(self, *args):
        return subprocess.run(['xdotool'] + list(args), env=self.env(), capture_output=True, text=True,
                              timeout=60).stdout

    def close_button(self, window):
        """What a window manager's close button sends: WM_DELETE_WINDOW."""
        send_delete_window(self.display, int(window))

    def screenshot(self):
        """The whole screen as RGB bytes, 8 bits a channel, row after row."""
        return subprocess.run([SCREENSHOT, '-window', 'root', '-depth', '8', 'rgb:-'], env=self.env(),
                              capture_output=True, timeout=60).stdout

    def has_colour(self, rgb):
        """Whether any pixel of the screen has the colour (r, g, b)."""
        shot = self.screenshot()
        return bytes(rgb) in {shot[i:i + 3] for i in range(0, len(shot) - 2, 3)}

    def terminal(self, name, command, env=None, cwd=None, options=()):
        """options: the terminal's own, after those it is started with here."""
        t = Terminal(self, name, command, env or {}, cwd, options)
        self.terminals.append(t)
        return t

    def close(self):
        for t in self.terminals:
            t.close()
        stop(self.process)
        shutil.rmtree(self.home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def send_delete_window(display, window):
    import ctypes
    x = ctypes.cdll.LoadLibrary('libX11.so.6')
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                    ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                    ('format', ctypes.c_int), ('l', ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]

    d = x.XOpenDisplay(display.encode())
    if not d:
        raise AssertionError('cannot open the display ' + display)
    e = Event()
    e.xclient.type = 33  # ClientMessage
    e.xclient.window = window
    e.xclient.message_type = x.XInternAtom(d, b'WM_PROTOCOLS', 0)
    e.xclient.format = 32
    e.xclient.l[0] = x.XInternAtom(d, b'WM_DELETE_WINDOW', 0)
    x.XSendEvent(d, window, 0, 0, ctypes.byref(e))
    x.XCloseDisplay(d)  # flushes the event


def stop(process):
    if process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=10)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


class Terminal:
    def __init__(self, x, name, command, env, cwd=None, options=()):
        prefix, self.term, self.window_class, extra = TERMINALS[name]
        prefix = prefix[:-1] + list(options) + prefix[-1:]  # the last is the one before the command
        self.x = x
        self.name = name
        environment = x.env()
        environment.update(extra)
        environment.update(env)
        self.log = tempfile.TemporaryFile(dir=x.home)
        self.process = subprocess.Popen(prefix + list(command), env=environment, stdout=subprocess.DEVNULL,
                                        stderr=self.log, start_new_session=True, cwd=cwd)
        try:
            self.window = wait_until(self.find_window, 60, 'the %s window' % name)
        except BaseException:
            self.close()
            raise
        self.focus()

    def find_window(self):
        if self.process.poll() is not None:
            self.log.seek(0)
            raise AssertionError('%s ended (status %d) before its window showed: %s' % (
                self.name, self.process.returncode, self.log.read().decode(errors='replace').strip()))
        found = self.x.xdotool('search', '--onlyvisible', '--class', self.window_class).split()
        return found[-1] if found else None

    def focus(self):
        self.x.xdotool('windowfocus', '--sync', self.window)

    def press(self, *keys):
        """Keysym names as xdotool takes them: KP_Up, ctrl+Left, Num_Lock."""
        for k in keys:
            self.x.xdotool('key', '--delay', '0', k)

    def type(self, text):
        self.x.xdotool('type', '--delay', '20', text)

    def ended(self):
        return self.process.poll() is not None

    def close(self):
        stop(self.process)
        self.log.close()


class TestCase(unittest.TestCase):
    """A test case with one X server for its tests, as cls.x."""

    @classmethod
    def setUpClass(cls):
        cls.x = XServer()

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
