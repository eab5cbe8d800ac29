## bench_growth (build, scale)
## Times the package's file and network functions on inputs whose size strains them: deep
## networks of 1000, 2000 and 10000 nodes (a chain, a binary tree, two parents per node) through
## write_bif, read_bif, sample_bn, fit_cpts, cpdag and pdag_to_dag, long chains, a large BIF table, a long field and a wide CSV file, many
## states per variable in sampling and fitting. scale (default 1) multiplies every size. From the
## repository root:
##   octave-cli --norc --quiet --eval "addpath('bench/files'); bench_growth ('build')"
function bench_growth (build, scale)
  if (nargin < 2)
    scale = 1;
  endif
  root = fileparts (fileparts (fileparts (mfilename ("fullpath"))));
  addpath (fullfile (root, "inst"));
  folder = tempname ();
  mkdir (folder);
  cleanup = onCleanup (@() confirm_recursive_rmdir (false) || rmdir (folder, "s"));

  printf ("deep networks (seconds; sample_bn and fit_cpts on 10 records):\n");
  printf ("  %-18s %6s %9s %9s %9s %9s %9s %11s\n", "network", "nodes", "write_bif", "read_bif",
          "sample_bn", "fit_cpts", "cpdag", "pdag_to_dag");
  file = fullfile (folder, "deep.bif");
  for shape = {"chain", "binary tree", "two parents each"}
    for n = round ([1000 2000 10000] * scale)
      net = deep (shape{1}, n);
      t = zeros (1, 6);
      t(1) = timed (@() write_bif (net, file));
      t(2) = timed (@() read_bif (file));
      t(3) = timed (@() sample_bn (net, 10, 1));
      data = sample_bn (net, 10, 1);
      t(4) = timed (@() fit_cpts (net.dag, data));
      t(5) = timed (@() cpdag (net.dag));
      C = cpdag (net.dag);
      t(6) = timed (@() pdag_to_dag (C));
      printf ("  %-18s %6d %9.3f %9.3f %9.3f %9.3f %9.3f %11.3f\n", shape{1}, n, t);
    endfor
  endfor

  n = round (3000 * scale);
  net = chain (n);
  file = fullfile (folder, "chain.bif");
  printf ("chain of %d nodes:\n", n);
  printf ("  write_bif  %7.3f s\n", timed (@() write_bif (net, file)));
  printf ("  read_bif   %7.3f s\n", timed (@() read_bif (file)));
  printf ("  sample_bn  %7.3f s (10 records)\n", timed (@() sample_bn (net, 10, 1)));
  data = sample_bn (net, 10, 1);
  printf ("  fit_cpts   %7.3f s (10 records)\n", timed (@() fit_cpts (net.dag, data)));

  rows = round (2^17 * scale);
  file = fullfile (folder, "table.bif");
  big = table_bif (file, rows);
  info = dir (file);
  printf ("read_bif, a table of %d parent configurations (%.1f MB)  %7.3f s\n", rows, ...
          info.bytes / 2^20, timed (@() read_bif (file)));

  len = round (2^17 * scale);
  file = fullfile (folder, "long.csv");
  put (file, ["a,b\n", repmat("x", 1, len), ",1\n", repmat("x", 1, len - 1), "y,2\n"]);
  printf ("read_records, a field of %d bytes  %7.3f s\n", len, timed (@() read_records (file)));
  nc = round (2e4 * scale);
  file = fullfile (folder, "wide.csv");
  put (file, [strjoin(arrayfun (@(j) sprintf ("c%d", j), 1:nc, "uniformoutput", false), ","), ...
              "\n", strjoin(repmat ({"1"}, 1, nc), ","), "\n"]);
  printf ("read_records, %d columns, one record  %7.3f s\n", nc, timed (@() read_records (file)));

  r = round (1e4 * scale);
  net = struct ("names", {{"a", "b"}}, "states", {{states(r), states(2)}}, ...
                "dag", logical ([0 1; 0 0]), "cpt", {{ones(r, 1) / r, ones(2, r) / 2}});
  printf ("sample_bn, %d states, 1e5 records  %7.3f s\n", r, timed (@() sample_bn (net, 1e5, 1)));
  r = round (1e6 * scale);
  printf ("fit_cpts, arity %d  %7.3f s\n", r, timed (@() fit_cpts ([0 1; 0 0], [1 r; 2 1])));
endfunction

function s = states (r)
  s = strsplit (sprintf ("s%d,", 1:r)(1:end-1), ",");
endfunction

function net = chain (n)
  names = arrayfun (@(j) sprintf ("v%d", j), 1:n, "uniformoutput", false);
  dag = false (n);
  dag(sub2ind ([n n], 1:n-1, 2:n)) = true;
  cpt = [{[0.5; 0.5]}, repmat({[0.9 0.2; 0.1 0.8]}, 1, n - 1)];
  net = struct ("names", {names}, "states", {repmat({{"y", "n"}}, 1, n)}, "dag", dag, ...
                "cpt", {cpt});
endfunction

## A network of n nodes of two states: a chain 1 -> 2 -> ... -> n, a binary tree (node i under
## node floor (i / 2)), or two parents per node (i - 1 and i - 2).
function net = deep (shape, n)
  net = chain (n);
  switch (shape)
    case "binary tree"
      net.dag = false (n);
      net.dag(sub2ind ([n n], floor ((2:n) / 2), 2:n)) = true;
    case "two parents each"
      net.dag(sub2ind ([n n], 1:n-2, 3:n)) = true;
      net.cpt(3:end) = {repmat([0.9 0.2; 0.1 0.8], [1 1 2])};
  endswitch
endfunction

## A child with two parents of sqrt(rows) states each: one line per configuration.
function file = table_bif (file, rows)
  k = round (sqrt (rows));
  s = states (k);
  text = {sprintf("variable p { type discrete [ %d ] { %s }; }\n", k, strjoin (s, ", ")), ...
          sprintf("variable q { type discrete [ %d ] { %s }; }\n", k, strjoin (s, ", ")), ...
          "variable c { type discrete [ 2 ] { y, n }; }\n", ...
          sprintf("probability ( p ) { table %s; }\n", strjoin (repmat ({sprintf("%.17g", 1 / k)}, 1, k), ", ")), ...
          sprintf("probability ( q ) { table %s; }\n", strjoin (repmat ({sprintf("%.17g", 1 / k)}, 1, k), ", ")), ...
          "probability ( c | p, q ) {\n"};
  [a, b] = ndgrid (1:k, 1:k);
  lines = sprintf ("  (s%d, s%d) 0.25, 0.75;\n", [b(:)'; a(:)']);
  put (file, [text{:}, lines, "}\n"]);
endfunction

function put (file, text)
  fid = fopen (file, "w");
  fwrite (fid, text);
  fclose (fid);
endfunction

function t = timed (f)
  t0 = tic ();
  try
    f ();
  catch err
    printf ("  (refused: %s)\n", err.message);
  end_try_catch
  t = toc (t0);
endfunction
