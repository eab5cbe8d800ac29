## Times the graph plug-ins per call against Octave code doing the same work, in one run:
##   octave-cli --norc --quiet bench/graph/bench_graph.m <build>/mex
## (or with DAGK_MEX_DIR set). Prints microseconds per call and the ratio Octave / plug-in.
1;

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

function report (what, tPlugin, tOctave, calls)
  printf ("%-34s plug-in %8.2f us   Octave %8.2f us   ratio %6.1f\n", what,
          1e6 * tPlugin / calls, 1e6 * tOctave / calls, tOctave / tPlugin);
endfunction

args = argv ();
if (! isempty (args))
  addpath (args{end});
elseif (! isempty (getenv ("DAGK_MEX_DIR")))
  addpath (getenv ("DAGK_MEX_DIR"));
endif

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
    got = zeros (1, pairs);  want = zeros (1, pairs);
    tPlug = tOct = Inf;
    for rep = 1:reps
      tic;
      for i = 1:pairs
        got(i) = plug (A, src(i), dst(i));
      endfor
      tPlug = min (tPlug, toc);
      tic;
      for i = 1:pairs
        want(i) = oct (A, src(i), dst(i));
      endfor
      tOct = min (tOct, toc);
    endfor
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
tm = zeros (reps, 6);
for rep = 1:reps
  tic;
  for i = 1:graphs
    s = graphToText (G{i});
  endfor
  tm(rep, 1) = toc;
  tic;
  for i = 1:graphs
    bits = [G{i}(mask); zeros(pad, 1)];
    t = char (mod (weights * reshape (bits, 8, L) + 1, 256));
  endfor
  tm(rep, 2) = toc;
  tic;
  for i = 1:graphs
    B = textToGraph (texts{i}, n);
  endfor
  tm(rep, 3) = toc;
  tic;
  for i = 1:graphs
    bytes = mod (double (texts{i}) - 1, 256);
    bits = mod (floor (bytes ./ weights.'), 2);
    C = zeros (n);
    C(mask) = bits(1:n^2 - n);
  endfor
  tm(rep, 4) = toc;
  tic;
  for i = 1:graphs
    h = graphFingerprint (G{i});
  endfor
  tm(rep, 5) = toc;
  tic;
  for i = 1:graphs
    key = hash ("md5", char (48 + G{i}(mask).'));
  endfor
  tm(rep, 6) = toc;
endfor
assert (t, s);
assert (C, B);
tm = min (tm, [], 1);
report ("graphToText 20x20", tm(1), tm(2), graphs);
report ("textToGraph 20x20", tm(3), tm(4), graphs);
report ("graphFingerprint 20x20 (md5 key)", tm(5), tm(6), graphs);
