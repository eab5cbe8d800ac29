## v = fuzz_wild ()
## One arbitrary argument: any class the host can pass (numeric of every width, logical, char,
## single, complex, sparse, cell, struct, function handle), any of the awkward shapes (empty of
## each kind, 0xN, Nx0, 3-D) and the awkward values (NaN, +-Inf, -0, 1e300, beyond 2^31).
## Draws from the generator state that fuzz_call set for the current call.
function v = fuzz_wild (depth)
  if (nargin < 1)
    depth = 0;
  endif
  kind = randi (20);
  if (kind <= 11)
    v = fuzz_cast (fuzz_numbers (fuzz_shape ()), fuzz_pick (fuzz_classes ()));
  elseif (kind <= 13)
    v = fuzz_numbers ([1 1]);
  elseif (kind == 14)
    v = char (randi ([0 255], 1, randi ([0 6])));
  elseif (kind == 15)
    v = sparse (fuzz_numbers ([randi([0 4]), randi([0 4])]) .* (rand (1) < 0.7));
  elseif (kind == 16)
    v = complex (fuzz_numbers (fuzz_shape ()), fuzz_numbers ([1 1]));
  elseif (kind == 17 && depth < 2)
    v = cell (fuzz_shape ());
    for i = 1:min (numel (v), 4)
      v{i} = fuzz_wild (depth + 1);
    endfor
  elseif (kind == 18 && depth < 2)
    v = struct ("CPT", {fuzz_wild(depth + 1)}, "sizes", {fuzz_wild(depth + 1)});
    if (rand (1) < 0.3)
      v = struct ("a", {});
    endif
  elseif (kind == 19)
    v = fuzz_pick ({@sin, @(x) x + 1});
  else
    v = fuzz_cast (zeros (fuzz_pick ({[0 0], [0 3], [3 0], [1 0], [0 1], [2 0 3]})), ...
                   fuzz_pick (fuzz_classes ()));
  endif
endfunction
