"""The loader's title screen and menu in a real terminal."""

import terminal_session as ts

TITLE = 'Thank you for buying Quarrix'
ENTRIES = [(11, 29, 'Run Quarrix from floppy'),
           (12, 30, 'Read the "README.DOC"'),
           (13, 30, 'Install to hard drive')]
SELECTED, ENTRY = 0x7C, 0x4F


class MenuTest(ts.TestCase):
    def highlighted(self, s):
        return [y for y, x, text in ENTRIES if s.attr(y, x) == SELECTED]

    def expect_highlight(self, s, row):
        s.wait_until(lambda: self.highlighted(s) == [row], what='the highlight on row %d' % row)
        for y, x, text in ENTRIES:
            want = SELECTED if y == row else ENTRY
            self.assertEqual([s.attr(y, x + i) for i in range(len(text))], [want] * len(text), text)

    def test_title_screen_texts_stand_at_their_places(self):
        with self.session('qx-menu') as s:
            s.wait_for_text(TITLE)
            places = [(2, 33, '-=[ Quarrix ]=-'), (20, 26, TITLE),
                      (22, 29, 'Distribution by Brevant'),
                      (24, 15, '(Please ignore references to Pellworth in the game)')] + ENTRIES
            for y, x, text in places:
                self.assertTrue(s.text_at(y, x, text), 'row %d: %r' % (y, s.row(y)))
            self.assertEqual(s.attr(2, 33), 0x1F)
            self.assertEqual(s.attr(20, 26), 0x0F)

    def test_colours_are_the_pcs_on_every_kind_of_terminal(self):
        kinds = [('256 colours', 'tmux-256color', ''), ('24-bit', 'tmux-256color', 'truecolor'),
                 ('8 colours, bright by bold', 'xterm', '')]
        for name, term, colorterm in kinds:
            with self.subTest(name), self.session('qx-menu', term=term,
                                                  env={'COLORTERM': colorterm}) as s:
                s.wait_for_text(TITLE)
                self.expect_highlight(s, 11)
                self.assertEqual(s.attr(2, 33), 0x1F)

    def test_down_and_up_move_the_highlight_without_wrapping(self):
        with self.session('qx-menu') as s:
            s.wait_for_text(TITLE)
            self.expect_highlight(s, 11)
            for key, row in [('Up', 11), ('Down', 12), ('Down', 13), ('Down', 13), ('Up', 12),
                             ('Left', 11), ('Right', 12), ('C-Home', 12)]:
                s.press(key)
                self.expect_highlight(s, row)

    def test_esc_leaves_the_parting_line_and_status_0(self):
        with self.session('qx-menu') as s:
            s.wait_for_text(TITLE)
            s.press('Down', 'Escape')
            self.assertEqual(s.wait_for_exit(), 0)
            rows = s.rows()
            self.assertEqual(rows[0].rstrip(), 'Quarrix Loader, exitted.')
            # The shell's next words come on the line below, at the cursor.
            self.assertEqual(rows[1].rstrip(), '[exit 0]')
            self.assertEqual([r for r in rows[2:] if r.strip()], [])
            self.assertEqual(s.attr(1, 1), 0x0F)


if __name__ == '__main__':
    ts.main()
