## bench_counttree (build): times growCountTree and queryCountTree on 1e5 records of 12
## correlated variables against counting the same tables with accumarray. build is the build
## folder (its mex/ holds the plug-ins, bench/counttree/tree_size reports the tree's memory).
## tools/bench runs it.
function bench_counttree (build)
  addpath (fullfile (build, "mex"));
  nRecords = 1e5;
  nVars = 12;
  nTimed = 100;                # query sets per size for the medians
  nRepeat = 10;                # calls per timed batch
  nMixed = 500;                # queries in the build-plus-queries comparison
  rand ("seed", 42);
  arities = 2 + mod (0:nVars-1, 3);
  data = zeros (nRecords, nVars);
  data(:, 1) = 1 + floor (rand (nRecords, 1) * arities(1));
  for v = 2:nVars
    ## each variable copies its predecessor's value most of the time, else draws afresh
    fresh = 1 + floor (rand (nRecords, 1) * arities(v));
    copy = rand (nRecords, 1) < 0.7;
    fresh(copy) = min (data(copy, v - 1), arities(v));
    data(:, v) = fresh;
  endfor

  growCountTree (data, arities, 1);            # load the plug-ins once
  queryCountTree (growCountTree ([1 1], [1 1], 1), 1, 1);
  [~, buildTimes] = bench_time (@() growCountTree (data, arities, 0), 5);
  tBuild = median (buildTimes);
  h = growCountTree (data, arities, 0);

  file = [tempname() ".bin"];
  fid = fopen (file, "wb");
  fwrite (fid, [nRecords nVars arities data(:)'], "double");
  fclose (fid);
  [status, out] = system (sprintf ("'%s' '%s'", fullfile (build, "bench", "counttree", "tree_size"), file));
  delete (file);
  if (status != 0)
    error ("bench_counttree: tree_size failed: %s", out);
  endif
  size_ = sscanf (out, "%d");

  printf ("data: %d records x %d variables, arities %s\n", nRecords, nVars, mat2str (arities));
  printf ("growCountTree: %.1f ms (median of %d)\n", 1e3 * tBuild, numel (buildTimes));
  printf ("tree: %d bytes in %d pool blocks; %d ADNodes + %d VaryNodes = %d nodes\n", ...
          size_(1), size_(2), size_(3), size_(4), size_(3) + size_(4));

  ## Each query is timed as a batch of repeated calls, so that the cost of tic and toc (about as
  ## large as a plug-in call) does not swamp the figure; the medians are over the query sets.
  for k = 1:3
    tTree = zeros (1, nTimed);
    tAcc = zeros (1, nTimed);
    for i = 1:nTimed
      vars = sort (randperm (nVars, k));
      ar = arities(vars);
      sz = [ar ones(1, k == 1)];
      ## Timed in line: a call through a function handle would add as much as a query costs.
      t0 = tic ();
      for r = 1:nRepeat
        a = queryCountTree (h, vars, ar);
      endfor
      tTree(i) = toc (t0) / nRepeat;
      t0 = tic ();
      for r = 1:nRepeat
        b = accumarray (data(:, vars), 1, sz);
      endfor
      tAcc(i) = toc (t0) / nRepeat;
      if (! isequal (a, b))
        error ("bench_counttree: tables of %s differ", mat2str (vars));
      endif
    endfor
    printf ("%d-variable query: tree %.1f us, accumarray %.1f us (medians), ratio %.0fx\n", ...
            k, 1e6 * median (tTree), 1e6 * median (tAcc), median (tAcc) / median (tTree));
  endfor

  sets = cell (1, nMixed);
  for i = 1:nMixed
    sets{i} = sort (randperm (nVars, 1 + mod (i, 3)));
  endfor
  tTreeAll = bench_time (@() build_and_query (data, arities, sets), 1);
  tAccAll = bench_time (@() accumarray_tables (data, arities, sets), 1);
  printf ("build + %d queries: %.1f ms; %d accumarray tables: %.1f ms; ratio %.1fx\n", ...
          nMixed, 1e3 * tTreeAll, nMixed, 1e3 * tAccAll, tAccAll / tTreeAll);
endfunction

## The tree built anew, then one table per variable set read from it.
function build_and_query (data, arities, sets)
  h = growCountTree (data, arities, 0);
  for i = 1:numel (sets)
    queryCountTree (h, sets{i}, arities(sets{i}));
  endfor
endfunction

## The same tables counted from the data by accumarray.
function accumarray_tables (data, arities, sets)
  for i = 1:numel (sets)
    accumarray (data(:, sets{i}), 1, [arities(sets{i}) ones(1, numel (sets{i}) == 1)]);
  endfor
endfunction
