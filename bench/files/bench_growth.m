## bench_growth (build, scale)
## Times the package's file and network functions on inputs whose size strains them: long
## chains (the acyclicity checks), a large BIF table, a long field and a wide CSV file, many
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
