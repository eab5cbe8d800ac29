## bench_io (build, nRecords)
## Times reading a large CSV file of category names (read_records, against textscan and unique
## on the same file), writing it (write_records) and forward sampling (sample_bn) on the
## insurance network (bench/data). From the repository root:
##   octave-cli --norc --quiet --eval "addpath('bench/files'); bench_io ('build')"
## The build folder is not needed (these are Octave functions of inst/); nRecords (default 1e6)
## sets the size of the file, 20 of the network's columns, which goes to a scratch folder and is
## removed afterwards.
function bench_io (build, nRecords)
  if (nargin < 2)
    nRecords = 1e6;
  endif
  root = fileparts (fileparts (fileparts (mfilename ("fullpath"))));
  addpath (fullfile (root, "inst"), fullfile (root, "bench"));   # bench_time
  net = read_bif (fullfile (root, "bench", "data", "insurance.bif"));
  printf ("sample_bn, insurance (27 variables):\n");
  for N = [1e4 1e5 1e6]
    printf ("  %8d records  %7.3f s\n", N, bench_time (@() sample_bn (net, N, 1), 3));
  endfor

  data = sample_bn (net, nRecords, 1);
  cols = 1:20;
  file = [tempname() ".csv"];
  cleanup = onCleanup (@() delete (file));
  t = bench_time (@() write_records (file, data(:, cols), net.names(cols), net.states(cols)), 1);
  info = dir (file);
  printf ("write_records: %d records x %d columns (%.1f MB)  %.2f s\n", nRecords, numel (cols), ...
          info.bytes / 2^20, t);
  tRead = bench_time (@() read_records (file), 3);
  printf ("read_records: best of 3  %.2f s\n", tRead);
  [back, names, levels] = read_records (file);
  ## The codes come back as the rank of each state name among its column's names.
  for j = cols
    [~, rank] = ismember (net.states{j}, levels{j});
    assert (back(:, j), rank(data(:, j))(:));
  endfor
  assert (names, net.names(cols));
  printf ("read_records: codes agree with the sampled states\n");

  ## The Octave peer: textscan into strings, then unique per column (no quotes, no checks).
  tPeer = bench_time (@() peer_read (file, numel (cols)), 1);
  printf ("textscan + unique, the same file  %.2f s: read_records %.1fx faster\n", tPeer, ...
          tPeer / tRead);
endfunction

function codes = peer_read (file, nc)
  fid = fopen (file, "r");
  columns = textscan (fid, repmat ("%s", 1, nc), "Delimiter", ",", "HeaderLines", 1);
  fclose (fid);
  codes = zeros (numel (columns{1}), nc);
  for j = 1:nc
    [~, ~, codes(:, j)] = unique (columns{j});
  endfor
endfunction
