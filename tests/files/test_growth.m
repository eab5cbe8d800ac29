## Costs that must grow with the input and no faster: each case is timed at one size and at four
## times it, and the larger may take at most kMostRatio times as long (linear work gives 4,
## quadratic 16). The sizes keep every case to about a second.

%!function t = best_time (f)
%!  t = Inf;
%!  for k = 1:2
%!    t0 = tic ();
%!    f ();
%!    t = min (t, toc (t0));
%!  endfor
%!endfunction

## Four times the size may take at most this many times as long (after a floor that keeps the
## timer's noise out of small cases). Under the sanitizers the calls run at the small size only,
## untimed: their allocator makes Octave's own work grow faster than linear (the chain case takes
## nine times as long at four times the size there, four times in a plain build), so growth is
## told by the plain build.
%!function check_growth (what, f, small, large)
%!  kMostRatio = 8;
%!  kFloor = 0.02;
%!  if (! isempty (getenv ("DAGK_SANITIZE")))
%!    f (small);
%!    return;
%!  endif
%!  t1 = best_time (@() f (small));
%!  t2 = best_time (@() f (large));
%!  assert (t2 < kMostRatio * max (t1, kFloor), "%s: %.3f s at %g, %.3f s at %g", what, t1, small, t2, large);
%!endfunction

## The same with a bound for twice the size (linear work gives 2, quadratic 4), each size the
## best of three runs taken in turn, so that a busy spell slows both sizes alike.
%!function check_doubling (what, f, small)
%!  kMostRatio = 3;
%!  kFloor = 0.05;
%!  if (! isempty (getenv ("DAGK_SANITIZE")))
%!    f (small);
%!    return;
%!  endif
%!  t1 = Inf;
%!  t2 = Inf;
%!  for k = 1:3
%!    t1 = min (t1, best_time (@() f (small)));
%!    t2 = min (t2, best_time (@() f (2 * small)));
%!  endfor
%!  assert (t2 < kMostRatio * max (t1, kFloor), "%s: %.3f s at %g, %.3f s at %g", what, t1, small, t2, 2 * small);
%!endfunction

%!function put (file, text)
%!  fid = fopen (file, "w");
%!  fwrite (fid, text);
%!  fclose (fid);
%!endfunction

%!function net = chain (n)
%!  names = arrayfun (@(j) sprintf ("v%d", j), 1:n, "uniformoutput", false);
%!  dag = false (n);
%!  dag(sub2ind ([n n], 1:n-1, 2:n)) = true;
%!  cpt = [{[0.5; 0.5]}, repmat({[0.9 0.2; 0.1 0.8]}, 1, n - 1)];
%!  net = struct ("names", {names}, "states", {repmat({{"y", "n"}}, 1, n)}, "dag", dag, "cpt", {cpt});
%!endfunction

%!function chain_round_trip (n, file)
%!  net = chain (n);
%!  write_bif (net, file);
%!  back = read_bif (file);
%!  data = sample_bn (back, 5, 1);
%!  fit_cpts (back.dag, data);
%!endfunction

## A child with two parents of k states each: k^2 lines of a table.
%!function table_file (file, k)
%!  s = sprintf ("s%d, ", 1:k)(1:end-2);
%!  p = sprintf ("%.17g, ", ones (1, k) / k)(1:end-2);
%!  [a, b] = ndgrid (1:k, 1:k);
%!  put (file, [sprintf("variable p { type discrete [ %d ] { %s }; }\n", k, s), ...
%!              sprintf("variable q { type discrete [ %d ] { %s }; }\n", k, s), ...
%!              "variable c { type discrete [ 2 ] { y, n }; }\n", ...
%!              sprintf("probability ( p ) { table %s; }\nprobability ( q ) { table %s; }\n", p, p), ...
%!              "probability ( c | p, q ) {\n", sprintf("  (s%d, s%d) 0.25, 0.75;\n", [b(:)'; a(:)']), "}\n"]);
%!endfunction

%!function table_then_read (file, k)
%!  table_file (file, k);
%!  read_bif (file);
%!endfunction

%!function put_then_read (file, text)
%!  put (file, text);
%!  read_records (file);
%!endfunction

%!shared folder
%! folder = tempname ();
%! mkdir (folder);

## The one acyclicity check and everything around it: a chain of n nodes through write_bif,
## read_bif, sample_bn and fit_cpts.
%!test
%! file = fullfile (folder, "chain.bif");
%! check_growth ("chain", @(n) chain_round_trip (n, file), 200, 800);

## Deep networks: a chain, and a network where each node has two parents among the nodes just
## before it, through every function that takes a network or a graph node by node.
%!function deep (n, file, width)
%!  net = chain (n);
%!  if (width)
%!    net.dag(sub2ind ([n n], 1:n-2, 3:n)) = true;
%!    net.cpt(3:end) = {repmat([0.9 0.2; 0.1 0.8], [1 1 2])};
%!  endif
%!  write_bif (net, file);
%!  back = read_bif (file);
%!  data = sample_bn (back, 5, 1);
%!  fit_cpts (back.dag, data);
%!  pdag_to_dag (cpdag (back.dag));
%!endfunction

%!test
%! file = fullfile (folder, "deep.bif");
%! check_doubling ("deep chain", @(n) deep (n, file, false), 300);
%! check_doubling ("two parents each", @(n) deep (n, file, true), 300);

## read_bif per line of a table.
%!test
%! file = fullfile (folder, "table.bif");
%! check_growth ("table rows", @(k) table_then_read (file, k), 32, 64);

## read_records on a long field and on a wide file.
%!test
%! file = fullfile (folder, "r.csv");
%! long = @(len) ["a,b\n", repmat("x", 1, len), ",1\n", repmat("x", 1, len - 1), "y,2\n"];
%! check_growth ("long field", @(len) put_then_read (file, long (len)), 2^15, 2^17);
%! wide = @(nc) [sprintf("c%d,", 1:nc)(1:end-1), "\n", repmat("1,", 1, nc - 1), "1\n"];
%! check_growth ("wide file", @(nc) put_then_read (file, wide (nc)), 2.5e3, 1e4);

## sample_bn in time independent of the number of states per record.
%!test
%! states = @(r) arrayfun (@(k) sprintf ("s%d", k), 1:r, "uniformoutput", false);
%! net = @(r) struct ("names", {{"a", "b"}}, "states", {{states(r), {"y", "n"}}}, ...
%!                    "dag", logical ([0 1; 0 0]), "cpt", {{ones(r, 1) / r, ones(2, r) / 2}});
%! check_growth ("states", @(r) sample_bn (net (r), 2e4, 1), 250, 1000);
%! ## Sizes far beyond memory are refused before any work: a few hundredths of a second on an
%! ## idle machine, and the bound leaves room for a slow, busy one under a sanitizer.
%! kPrompt = 5;
%! t = tic ();
%! fail ("fit_cpts ([0 1; 0 0], [1 1e7; 2 1])", "10000000 states");
%! fail ("sample_bn (net (2), 1e9)", "1000000000 records of 2 variables takes");
%! assert (toc (t) < kPrompt);
%! confirm_recursive_rmdir (false);
%! rmdir (folder, "s");
