"""vyk on its own as a pager: the files a shell hands it, any name, and the screen the user had."""

import terminal_session as ts

# Runs the program (typed after it) on the shell's expansion of *.txt.
ON_TEXT_FILES = 'on_text() { "$@" *.txt; }; on_text '


def number(s):
    return s.row(1)[1:14]


def make_files(s, files):
    for name, text in files.items():
        path = s.disk / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


class PagerTest(ts.TestCase):
    def test_a_dotfile_and_a_directory(self):
        with self.session('vyk', args=['.bashrc'], shell=True, prelude='echo "alias ll=ls" > .bashrc; ') as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            self.assertIn('alias ll=ls', s.row(2))
            self.assertIn('.bashrc', s.row(1))
            s.press('q')
            s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')
        with self.session('vyk', args=['QUARRX']) as s:
            s.wait_for_text('vyk: QUARRX is a directory')
            self.assertEqual(s.wait_for_exit(), 1)

    def test_files_from_the_shell_page_with_n_and_p_each_named(self):
        with self.session('vyk', shell=True, prelude='printf "first\\n" > a.txt; printf "second\\n" > b.txt; '
                          'printf "third\\n" > c.txt; ' + ON_TEXT_FILES) as s:
            s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
            for key, text, name in [(None, 'first', 'a.txt'), ('n', 'second', 'b.txt'), ('n', 'third', 'c.txt'),
                                    ('p', 'second', 'b.txt')]:
                if key:
                    s.press(key)
                s.wait_until(lambda: s.row(2).startswith(text), what=text)
                self.assertIn(name, s.row(1))
                self.assertNotIn('Quarrix', s.row(1))

    def test_the_screen_before_comes_back_and_with_keep_screen_the_last_stays(self):
        for args, before_back in [(['README.DOC'], True), (['-X', 'README.DOC'], False),
                                  (['--keep-screen', 'README.DOC'], False)]:
            with self.session('vyk', args=args, shell=True, prelude='seq 101 105; ') as s:
                s.wait_until(lambda: number(s) == 'Line: (    1)', what='the viewer')
                s.press('q')
                s.wait_until(lambda: 'Line: (' not in s.row(1), what='the shell again')
                s.type('echo status $?')
                s.press('Enter')
                s.wait_for_text('status 0')
                screen = '\n'.join(s.rows())
                # Kept, the viewer's last screen (the one it put back) stands
                # where the lines were, and the prompt comes at its cursor.
                self.assertEqual('103' in screen, before_back, (args, screen))
                self.assertEqual('seq 101 105' in s.row(1), before_back, (args, screen))


if __name__ == '__main__':
    ts.main()
