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
## record picks the state from that column's cumulative sums.
##
## With @var{seed} (a real scalar), the same network, size and seed always give the same records.
## The uniform generator's state is saved, set from @var{seed} for the draw, and put back
## afterwards (also when the call fails or is interrupted), so that the caller's own stream of
## @code{rand} continues as if @code{sample_bn} had not been called; @code{randn} and the other
## generators are not touched.  Without @var{seed}, the draws come from the caller's
## @code{rand} stream and advance it.
##
## The tables are checked as @code{write_bif} checks them (sizes, probabilities, sums, no
## cycle); @var{nRecords} must be a whole number
## of at least 0, and the result may hold at most 2^31 - 1 values.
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
    error ("sample_bn: NRECORDS must be a whole number of at least 0");
  endif
  nRecords = double (nRecords);
  n = numel (net.names);
  if (nRecords * n > intmax ("int32"))
    error ("sample_bn: %d records of %d variables are more than 2^31 - 1 values", nRecords, n);
  endif
  if (nargin == 3)
    if (! isnumeric (seed) || ! isscalar (seed) || ! isreal (seed) || ! isfinite (seed))
      error ("sample_bn: SEED must be a finite real scalar");
    endif
    saved = rand ("state");
    restore = onCleanup (@() rand ("state", saved));
    rand ("state", double (seed));
  endif

  arity = cellfun ("numel", net.states);
  dag = logical (net.dag);
  data = zeros (nRecords, n);
  for i = order
    pa = find (dag(:, i))';
    r = arity(i);
    t = reshape (double (net.cpt{i}), r, []);
    cum = cumsum (t, 1);
    cum = cum ./ cum(end, :);
    if (isempty (pa))
      config = ones (nRecords, 1);
    else
      stride = cumprod ([1, arity(pa(1:end-1))]);
      config = 1 + (data(:, pa) - 1) * stride';
    endif
    u = rand (nRecords, 1);
    x = ones (nRecords, 1);
    ## A state of probability zero has the same cumulative sum as the one before it, and u < 1
    ## never reaches the last sum: neither can be drawn.
    for s = 1:r-1
      x += u >= reshape (cum(s, config), [], 1);
    endfor
    data(:, i) = x;
  endfor
endfunction

%!demo
%! ## Rain makes the grass wet: the share of wet grass on rainy days comes out near 0.9.
%! net.names = {"rain", "grass"};
%! net.states = {{"yes", "no"}, {"wet", "dry"}};
%! net.dag = logical ([0 1; 0 0]);
%! net.cpt = {[0.2; 0.8], [0.9 0.2; 0.1 0.8]};
%! data = sample_bn (net, 10000, 1);
%! rainy = data(:, 1) == 1;
%! printf ("P(rain) ~ %.3f, P(wet | rain) ~ %.3f\n", mean (rainy), mean (data(rainy, 2) == 1));
