; Operations on integers of odd widths (17 and 33 bits, 9 bits), which the
; optimiser can leave in a program: each function widens its arguments
; into the odd width, operates there, and gives the result back
; sign-extended (and zero-extended for the 33-bit ones). oddwidths.c calls
; them; tests/zcc/run.py computes the expected results.
target datalayout = "e-m:e-p:16:16-i32:16-i64:16-f32:16-f64:16-a:8-n8:16-S16"
target triple = "msp430"

define i32 @add17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = add i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @add33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = add i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @add9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = add i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @sub17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = sub i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @sub33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = sub i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @sub9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = sub i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @mul17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = mul i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @mul33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = mul i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @mul9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = mul i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @and17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = and i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @and33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = and i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @and9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = and i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @or17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = or i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @or33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = or i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @or9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = or i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @xor17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = xor i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @xor33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = xor i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @xor9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = xor i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @shl17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = shl i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @shl33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = shl i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @shl9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = shl i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @lshr17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = lshr i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @lshr33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = lshr i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @lshr9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = lshr i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @ashr17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = ashr i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @ashr33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = ashr i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @ashr9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = ashr i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @udiv17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = udiv i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @udiv33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = udiv i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @udiv9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = udiv i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @sdiv17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = sdiv i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @sdiv33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = sdiv i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @sdiv9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = sdiv i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @urem17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = urem i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @urem33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = urem i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @urem9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = urem i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
define i32 @srem17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %r = srem i17 %x, %y
  %s = sext i17 %r to i32
  ret i32 %s
}
define i64 @srem33(i32 %a, i32 %b) {
  %x = sext i32 %a to i33
  %y = zext i32 %b to i33
  %r = srem i33 %x, %y
  %z = zext i33 %r to i64
  ret i64 %z
}
define i16 @srem9(i16 %a, i16 %b) {
  %x = trunc i16 %a to i9
  %y = trunc i16 %b to i9
  %r = srem i9 %x, %y
  %s = sext i9 %r to i16
  ret i16 %s
}
; max(x, y) unsigned at 17 bits, plus one
define i32 @select17(i16 %a, i16 %b) {
  %x = sext i16 %a to i17
  %y = zext i16 %b to i17
  %c = icmp ugt i17 %x, %y
  %m = select i1 %c, i17 %x, i17 %y
  %r = add i17 %m, 1
  %s = sext i17 %r to i32
  ret i32 %s
}
; x * 3 + 1, n times, at 17 bits
define i32 @loop17(i16 %a, i16 %n) {
entry:
  %x = sext i16 %a to i17
  br label %head
head:
  %acc = phi i17 [ %x, %entry ], [ %next, %body ]
  %i = phi i16 [ 0, %entry ], [ %i1, %body ]
  %more = icmp slt i16 %i, %n
  br i1 %more, label %body, label %done
body:
  %t = mul i17 %acc, 3
  %next = add i17 %t, 1
  %i1 = add i16 %i, 1
  br label %head
done:
  %s = sext i17 %acc to i32
  ret i32 %s
}
