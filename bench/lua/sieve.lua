-- sieve: the same sieve and checksum as bench/sieve.s and c/sieve.c.
local N, ROUNDS = 8192, 1600
local flags = {}
local count = 0
for _ = 1, ROUNDS do
  for i = 0, N - 1 do flags[i] = 1 end
  for i = 2, N - 1 do
    if flags[i] ~= 0 then
      count = count + 1
      for k = i + i, N - 1, i do flags[k] = 0 end
    end
  end
end
print(count % 65536)
