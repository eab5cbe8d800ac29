## bench_graph (build)
## Times the graph plug-ins of build/mex per call against Octave code doing the same work.
## Prints microseconds per call and the ratio Octave / plug-in. tools/bench runs it.
function bench_graph (build)
  addpath (fullfile (build, "mex"));
  reps = 5;  # each loop runs this often; the fastest run counts, as the least disturbed one
  rand ("seed", 2024);
  n = 200;
  pairs = 400;
  for density = [0.05 0.1]
    p = randperm (n);
    A = zeros (n);
    A(p, p) = triu (rand (n) < density, 1);
    S = randi (n, 1, pairs);
    T = randi (n, 1, pairs);
    [ea, eb] = find (A);
    E = [ea, eb](randi (numel (ea), 1, pairs), :);  # existing edges, for the flips
    for name = {"loopIfAdded", "loopIfFlipped"}
      if (strcmp (name{1}, "loopIfAdded"))
        plug = @loopIfAdded;  oct = @octAdded;  src = S;  dst = T;
      else
        plug = @loopIfFlipped;  oct = @octFlipped;  src = E(:, 1).';  dst = E(:, 2).';
      endif
      got = call_pairs (plug, A, src, dst);
      want = call_pairs (oct, A, src, dst);
      tPlug = bench_time (@() call_pairs (plug, A, src, dst), reps);
      tOct = bench_time (@() call_pairs (oct, A, src, dst), reps);
      if (! isequal (got, want))
        error ("%s disagrees with the Octave search", name{1});
      endif
      report (sprintf ("%s n=%d d=%.2f (%d%% ones)", name{1}, n, density, round (100 * mean (got))),
              tPlug, tOct, pairs);
    endfor
  endfor

  graphs = 1e4;
  n = 20;
  mask = ! eye (n);
  L = ceil ((n^2 - n) / 8);
  pad = 8 * L - (n^2 - n);
  weights = 2 .^ (7:-1:0);
  G = cell (1, graphs);
  for i = 1:graphs
    G{i} = double (rand (n) < rand ());
  endfor
  texts = cellfun (@graphToText, G, "UniformOutput", false);
  assert (octave_pack (G, mask, pad, weights, L), texts);
  assert (octave_unpack (texts, n, mask, weights), unpack_all (texts, n));
  tm = [bench_time(@() pack_all (G), reps), ...
        bench_time(@() octave_pack (G, mask, pad, weights, L), reps), ...
        bench_time(@() unpack_all (texts, n), reps), ...
        bench_time(@() octave_unpack (texts, n, mask, weights), reps), ...
        bench_time(@() fingerprint_all (G), reps), ...
        bench_time(@() octave_keys (G, mask), reps)];
  report ("graphToText 20x20", tm(1), tm(2), graphs);
  report ("textToGraph 20x20", tm(3), tm(4), graphs);
  report ("graphFingerprint 20x20 (md5 key)", tm(5), tm(6), graphs);
endfunction

function c = octAdded (A, s, t)
  ## Breadth-first search from t for s, over entries equal to 1, with a visited set.
  c = 1;
  if (s == t || A(t, s) != 0)
    return;
  endif
  visited = false (1, columns (A));
  visited(t) = true;
  frontier = t;
  while (! isempty (frontier))
    next = find (any (A(frontier, :) == 1, 1) & ! visited);
    if (any (next == s))
      return;
    endif
    visited(next) = true;
    frontier = next;
  endwhile
  c = 0;
endfunction

function c = octFlipped (A, s, t)
  ## Breadth-first search from s; a reached node other than s with an edge to t closes the cycle.
  c = 1;
  visited = false (1, columns (A));
  visited(s) = true;
  frontier = s;
  while (! isempty (frontier))
    next = find (any (A(frontier, :) == 1, 1) & ! visited);
    if (any (A(next(next != s), t) == 1))
      return;
    endif
    visited(next) = true;
    frontier = next;
  endwhile
  c = 0;
endfunction

## The answers of f for every pair (src(i), dst(i)) on the graph A.
function got = call_pairs (f, A, src, dst)
  got = zeros (1, numel (src));
  for i = 1:numel (src)
    got(i) = f (A, src(i), dst(i));
  endfor
endfunction

## The timed loops over the graphs: the plug-ins, then Octave code doing the same work.
function s = pack_all (G)
  s = cell (size (G));
  for i = 1:numel (G)
    s{i} = graphToText (G{i});
  endfor
endfunction

function B = unpack_all (texts, n)
  B = cell (size (texts));
  for i = 1:numel (texts)
    B{i} = textToGraph (texts{i}, n);
  endfor
endfunction

function fingerprint_all (G)
  for i = 1:numel (G)
    h = graphFingerprint (G{i});
  endfor
endfunction

function t = octave_pack (G, mask, pad, weights, L)
  t = cell (size (G));
  for i = 1:numel (G)
    bits = [G{i}(mask); zeros(pad, 1)];
    t{i} = char (mod (weights * reshape (bits, 8, L) + 1, 256));
  endfor
endfunction

function C = octave_unpack (texts, n, mask, weights)
  C = cell (size (texts));
  for i = 1:numel (texts)
    bytes = mod (double (texts{i}) - 1, 256);
    bits = mod (floor (bytes ./ weights.'), 2);
    C{i} = zeros (n);
    C{i}(mask) = bits(1:n^2 - n);
  endfor
endfunction

function octave_keys (G, mask)
  for i = 1:numel (G)
    key = hash ("md5", char (48 + G{i}(mask).'));
  endfor
endfunction

function report (what, tPlugin, tOctave, calls)
  printf ("%-34s plug-in %8.2f us   Octave %8.2f us   ratio %6.1f\n", what,
          1e6 * tPlugin / calls, 1e6 * tOctave / calls, tOctave / tPlugin);
endfunction
