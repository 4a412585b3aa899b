"""A private tmux server for the end-to-end tests: sessions by name, keys in,
the screen out. One tmux command a call; a capture costs a few milliseconds,
which the tests' waits allow for."""

import os
import re
import secrets
import shlex
import subprocess
import time


class WaitTimeout(AssertionError):
    def __init__(self, msg, screen):
        super().__init__('%s; the screen:\n%s' % (msg, screen))
        self.screen = screen


class TmuxServer:
    KEEP = 'keep'  # an idle session that keeps the server up between tests

    def __init__(self):
        self.socket = 'qxtest%d-%s' % (os.getpid(), secrets.token_hex(3))
        self.panes = {}  # session name -> pane id
        self._base = ['tmux', '-L', self.socket, '-f', os.devnull]
        self.cmd('new-session', '-d', '-s', self.KEEP, '-x', '80', '-y', '25', '--', 'sleep', '86400')
        # A pane whose command ended keeps its last screen for the test to read.
        self.cmd('set-option', '-wg', 'remain-on-exit', 'on')
        self.socket_path = self.cmd('display-message', '-p', '#{socket_path}')[0]

    def cmd(self, *args):
        """Runs one tmux command; returns its output lines."""
        done = subprocess.run(self._base + [str(a) for a in args], stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, errors='replace', timeout=10)
        if done.returncode != 0:
            raise RuntimeError('tmux %s: %s' % (args[0], done.stderr.strip()))
        return done.stdout.split('\n')[:-1] if done.stdout else []

    def start(self, name, command, size=(80, 25), term='tmux-256color', env=None, cwd=None):
        """Starts command (an argument vector) in a detached session of size
        (columns, rows) with TERM term; returns the pane id."""
        if name in self.panes or name == self.KEEP:
            raise RuntimeError('session name in use: ' + name)
        # tmux hands a lone word to the shell; exec keeps it the pane's process.
        argv = ['exec ' + shlex.quote(command[0])] if len(command) == 1 else list(command)
        self.cmd('set-option', '-s', 'default-terminal', term)
        opts = ['-d', '-P', '-F', '#{pane_id}', '-s', name, '-x', size[0], '-y', size[1]]
        if cwd:
            opts += ['-c', cwd]
        for k, v in (env or {}).items():
            opts += ['-e', '%s=%s' % (k, v)]
        pane = self.cmd('new-session', *opts, '--', *argv)[0]
        self.panes[name] = pane
        return pane

    def send_keys(self, name, *keys, literal=False):
        """tmux key names (Enter, Escape, C-c, ...), or text with literal."""
        self.cmd('send-keys', '-t', self.panes[name], *(['-l'] if literal else []), *keys)

    def capture(self, name, escapes=False):
        """The visible pane as text; escapes keeps its SGR sequences."""
        return '\n'.join(self.cmd('capture-pane', '-p', *(['-e'] if escapes else []),
                                  '-t', self.panes[name]))

    def pane_dead(self, name):
        return self.cmd('display-message', '-p', '-t', self.panes[name], '#{pane_dead}') == ['1']

    def wait_for(self, name, regex, timeout):
        """Polls until the pane matches regex (multi-line); returns the screen.
        Raises WaitTimeout when the time runs out or the command ends first."""
        rx = re.compile(regex, re.M)
        deadline = time.monotonic() + timeout
        while True:
            screen = self.capture(name)
            if rx.search(screen):
                return screen
            if self.pane_dead(name):
                raise WaitTimeout('the command ended before %r showed' % regex, self.capture(name))
            if time.monotonic() > deadline:
                raise WaitTimeout('no %r within %g s' % (regex, timeout), screen)
            time.sleep(0.005)

    def kill(self, name):
        self.panes.pop(name, None)
        self.cmd('kill-session', '-t', '=' + name)

    def close(self):
        """Ends the server with every session in it."""
        self.panes.clear()
        try:
            self.cmd('kill-server')
        except (RuntimeError, subprocess.TimeoutExpired):
            pass
        try:
            os.unlink(self.socket_path)
        except OSError:
            pass
