# The game's program on the demo disk: a DOS .COM image (kept under the .EXE
# name, which DOS loads as a .COM since it has no MZ header). It says that the
# full game is not on this disk, waits for a key and ends with exit code 0.
#
#   as --32 -o QUARRX.o QUARRX.S
#   ld -m elf_i386 -Ttext 0x100 --oformat binary -o QUARRX.EXE QUARRX.o

    .code16
    .text
    .globl _start
_start:
    movw $0x0003, %ax          # text mode 3, 80x25 in colour: a clear screen
    int $0x10
    movw $0x0100, %ax          # hide the cursor while the lines stand
    movw $0x2000, %cx
    int $0x10

    movw $lines, %si
next_line:
    movb (%si), %dh            # row, 0-based; 0xFF ends the table
    cmpb $0xFF, %dh
    je wait_key
    movb 1(%si), %dl           # column
    movb 2(%si), %bl           # attribute
    movb 3(%si), %cl           # length
    xorb %ch, %ch
    leaw 4(%si), %bp           # the text, ES:BP (ES is the .COM's segment)
    movw $0x1300, %ax          # write string, attribute in BL, cursor kept
    xorb %bh, %bh
    int $0x10
    addw %cx, %si
    addw $4, %si
    jmp next_line

wait_key:
    xorb %ah, %ah              # read a key
    int $0x16
    movw $0x0003, %ax          # leave a clear screen with the cursor back
    int $0x10
    movw $0x4C00, %ax          # end, exit code 0
    int $0x21

    # row, column, attribute, length, text
    .macro line row, col, attr, text
    .byte \row, \col, \attr, 9f - 8f
8:  .ascii "\text"
9:
    .endm
lines:
    line 9, 32, 0x1F, " Q U A R R I X "
    line 12, 16, 0x0E, "The full game is not on this demonstration disk."
    line 14, 27, 0x0A, "Press any key to go back."
    .byte 0xFF
