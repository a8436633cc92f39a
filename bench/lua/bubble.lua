-- bubble: the same sorts and checksum as bench/bubble.s and c/bubble.c.
local N, ROUNDS = 1000, 96
local a = {}
local x, check = 1, 0
for _ = 1, ROUNDS do
  for k = 0, N - 1 do
    x = (x * 25173 + 13849) % 65536
    a[k] = x
  end
  for limit = N - 1, 1, -1 do
    for k = 0, limit - 1 do
      local u, v = a[k], a[k + 1]
      if u > v then a[k], a[k + 1] = v, u end
    end
  end
  for k = 0, N - 1 do check = (check + a[k] * (k + 1)) % 65536 end
end
print(check)
