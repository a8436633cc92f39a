-- fib: fib(36) mod 65536 by plain recursion, as bench/fib.s and c/fib.c.
local function fib(n)
  if n < 2 then return n end
  return (fib(n - 1) + fib(n - 2)) % 65536
end
print(fib(36))
