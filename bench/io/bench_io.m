## Times reading a large CSV file of category names (read_records), writing it (write_records)
## and forward sampling (sample_bn) on the insurance network of the io tests. Run from the
## repository root:
##   octave-cli --norc --quiet --eval "addpath([pwd '/inst']); run('bench/io/bench_io.m')"
## Set DAGK_BENCH_RECORDS for another size (default 1e6 records); the file, 20 of the network's
## columns, goes to a scratch folder and is removed afterwards.

1;

function t = timed (f)
  tic; f (); t = toc;
endfunction

nRecords = str2double (getenv ("DAGK_BENCH_RECORDS"));
if (isnan (nRecords))
  nRecords = 1e6;
endif
root = fileparts (fileparts (which ("read_bif")));
net = read_bif (fullfile (root, "tests", "io", "data", "insurance.bif"));
printf ("sample_bn, insurance (27 variables):\n");
for N = [1e4 1e5 1e6]
  t = timed (@() sample_bn (net, N, 1));
  printf ("  %8d records  %7.3f s\n", N, t);
endfor

data = sample_bn (net, nRecords, 1);
cols = 1:20;
file = [tempname() ".csv"];
cleanup = onCleanup (@() delete (file));
t = timed (@() write_records (file, data(:, cols), net.names(cols), net.states(cols)));
info = dir (file);
printf ("write_records: %d records x %d columns (%.1f MB)  %.2f s\n", nRecords, numel (cols), ...
        info.bytes / 2^20, t);
best = Inf;
for r = 1:3
  tic;
  [back, names, levels] = read_records (file);
  best = min (best, toc);
endfor
printf ("read_records: best of 3  %.2f s\n", best);
## The codes come back as the rank of each state name among its column's names.
for j = cols
  [~, rank] = ismember (net.states{j}, levels{j});
  assert (back(:, j), rank(data(:, j))(:));
endfor
assert (names, net.names(cols));
printf ("read_records: codes agree with the sampled states\n");
