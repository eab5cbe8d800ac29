## -*- texinfo -*-
## @deftypefn  {} {@var{data} =} sample_bn (@var{net}, @var{nRecords})
## @deftypefnx {} {@var{data} =} sample_bn (@var{net}, @var{nRecords}, @var{seed})
## Draws records from a discrete Bayesian network by forward sampling.
##
## @var{net} is a struct as @code{read_bif} returns (fields names, states, dag, cpt).  The result
## is an @var{nRecords} x n double matrix; @code{data(k, i)} is the state number (1 to the
## number of states of variable i) of variable i in record k, so that it can go straight to
## @code{learn_dag} or @code{fit_cpts}.
##
## The variables are drawn one at a time in a topological order (parents first), all records at
## once: each record's parent states pick a column of the table, and one uniform number per
## record picks the state from that column's cumulative sums (for many states, by one sort of
## the records among the sums, so that the time does not grow with the states per record).
##
## With @var{seed} (a finite whole number), the same network, size and seed always give the same records.
## The uniform generator's state is saved, set from @var{seed} for the draw, and put back
## afterwards (also when the call fails or is interrupted), so that the caller's own stream of
## @code{rand} continues as if @code{sample_bn} had not been called; @code{randn} and the other
## generators are not touched.  Without @var{seed}, the draws come from the caller's
## @code{rand} stream and advance it.
##
## The tables are checked as @code{write_bif} checks them (sizes, probabilities, sums, no
## cycle); @var{nRecords} must be a whole number
## of at least 0, the result may hold at most 2^31 - 1 values, and a draw that needs more memory
## than the system can give is refused at once with the figures.
##
## @example
## net = read_bif ("asia.bif");
## data = sample_bn (net, 10000, 1);     # 10000 x 8, codes 1..2
## @end example
## @seealso{read_bif, fit_cpts, read_records}
## @end deftypefn
function data = sample_bn (net, nRecords, seed)
  if (nargin < 2 || nargin > 3)
    print_usage ();
  endif
  order = dagk.check_bn (net, "sample_bn");
  if (! isnumeric (nRecords) || ! isscalar (nRecords) || ! isreal (nRecords)
      || ! (nRecords >= 0) || nRecords != fix (nRecords) || isinf (nRecords))
    dagk.fail ("sample_bn", "records", "NRECORDS must be a whole number of at least 0");
  endif
  nRecords = double (nRecords);
  n = numel (net.names);
  if (nRecords * n > intmax ("int32"))
    dagk.fail ("sample_bn", "too_large", "%d records of %d variables are more than 2^31 - 1 values",
               nRecords, n);
  endif
  ## The result, and per variable its draws, parent configurations and search: about this many
  ## doubles per record besides the result's n.
  kWorkPerRecord = 8;
  need = 8 * nRecords * (n + kWorkPerRecord);
  dagk.memory_fits (need, "sample_bn", sprintf ("drawing %d records of %d variables", nRecords, n));
  if (nargin == 3)
    seed = dagk.check_option ("sample_bn", "seed", seed);
    saved = rand ("state");
    restore = onCleanup (@() rand ("state", saved));
    rand ("state", double (seed));
  endif

  arity = cellfun ("numel", net.states);
  [pr, pc] = find (logical (net.dag));
  pr = pr(:)';
  paFirst = cumsum ([1, accumarray(pc(:), 1, [n 1])']);
  ## The uniform numbers of a run of variables drawn at once: the same numbers, in the same
  ## order, as one draw per variable, in about this many at a time.
  kUniformsAtOnce = 2^20;
  perDraw = max (1, floor (kUniformsAtOnce / max (nRecords, 1)));
  data = zeros (nRecords, n);
  for k = 1:n
    at = mod (k - 1, perDraw) + 1;
    if (at == 1)
      u = rand (nRecords, min (perDraw, n - k + 1));
    endif
    i = order(k);
    pa = pr(paFirst(i):paFirst(i + 1) - 1);
    t = reshape (double (net.cpt{i}), arity(i), []);
    data(:, i) = draw (t, dagk.config_index (data(:, pa), arity(pa)), u(:, at));
  endfor
endfunction

## The state of each record: 1 plus the number of the cumulative sums of its column (all but the
## last, which is 1) that its uniform number u reaches.  A state of probability zero has the same
## cumulative sum as the one before it, and u < 1 never reaches the last sum: neither can be
## drawn.  With few states a comparison per state is cheapest; with many, one sort of the
## records among the sums of all columns counts them in time independent of the states per
## record (the same comparisons, so the same draws).
function x = draw (t, config, u)
  ## Up to this many states the loop over states is the faster.
  kFewStates = 16;
  r = rows (t);
  cum = cumsum (t, 1);
  cum = cum ./ cum(end, :);
  if (r <= kFewStates)
    x = ones (numel (u), 1);
    for s = 1:r-1
      x += u >= reshape (cum(s, config), [], 1);
    endfor
    return;
  endif
  ## Only the columns some record picks take part.
  [used, ~, slot] = unique (config);
  sums = cum(1:r-1, used);
  nSums = numel (sums);
  col = repmat (1:numel (used), r - 1, 1);
  ## Sort by value, sums before records on a tie (u >= sum counts it), then stably by column:
  ## within a column, the sums before a record are the ones it reaches.
  value = [sums(:); u];
  which = [col(:); slot(:)];
  [~, byValue] = sort (value);
  [~, byColumn] = sort (which(byValue));
  sorted = byValue(byColumn);
  isSum = sorted <= nSums;
  passed = cumsum (isSum);
  rec = ! isSum;
  x = zeros (numel (u), 1);
  k = sorted(rec) - nSums;
  x(k) = 1 + passed(rec) - (slot(k) - 1) * (r - 1);
endfunction

%!shared net
%! net.names = {"rain", "grass"};
%! net.states = {{"yes", "no"}, {"wet", "dry"}};
%! net.dag = logical ([0 1; 0 0]);
%! net.cpt = {[0.2; 0.8], [0.9 0.2; 0.1 0.8]};
%!test
%! d = sample_bn (net, 2e4, 1);
%! assert (size (d), [2e4 2]);
%! assert (mean (d(:, 1) == 1), 0.2, 0.02);
%! assert (mean (d(d(:, 1) == 1, 2) == 1), 0.9, 0.03);
%! assert (sample_bn (net, 50, 3), sample_bn (net, 50, 3));
%!test
%! ## Many states: the sorted search gives the draws of the comparison per state.
%! rand ("state", 4);
%! r = 40;
%! t = rand (r, 3);
%! t(5, :) = 0;
%! t = t ./ sum (t, 1);
%! names = arrayfun (@(k) sprintf ("s%d", k), 1:r, "uniformoutput", false);
%! big = struct ("names", {{"p", "c"}}, "states", {{{"a", "b", "c"}, names}}, ...
%!               "dag", logical ([0 1; 0 0]), "cpt", {{[0.2; 0.3; 0.5], t}});
%! d = sample_bn (big, 2000, 2);
%! assert (all (d(:, 2) != 5));
%! saved = rand ("state"); rand ("state", 2); u1 = rand (2000, 1); u2 = rand (2000, 1); rand ("state", saved);
%! c1 = cumsum ([0.2; 0.3; 0.5]); p = 1 + sum (u1' >= c1(1:2), 1)';
%! cum = cumsum (t, 1); cum = cum ./ cum(end, :);
%! assert (d(:, 1), p);
%! assert (d(:, 2), 1 + sum (u2' >= cum(1:r-1, p), 1)');
%!error <sample_bn: NRECORDS must be a whole number> sample_bn (net, -1)
%!error <sample_bn: drawing 1000000000 records of 2 variables takes [\d.]+ GB of memory> sample_bn (net, 1e9)
%!error <sample_bn: seed must be a finite whole number, not NaN> sample_bn (net, 1, NaN)

%!demo
%! ## Rain makes the grass wet: the share of wet grass on rainy days comes out near 0.9.
%! net.names = {"rain", "grass"};
%! net.states = {{"yes", "no"}, {"wet", "dry"}};
%! net.dag = logical ([0 1; 0 0]);
%! net.cpt = {[0.2; 0.8], [0.9 0.2; 0.1 0.8]};
%! data = sample_bn (net, 10000, 1);
%! rainy = data(:, 1) == 1;
%! printf ("P(rain) ~ %.3f, P(wet | rain) ~ %.3f\n", mean (rainy), mean (data(rainy, 2) == 1));
