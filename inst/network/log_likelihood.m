## -*- texinfo -*-
## @deftypefn  {} {@var{ll} =} log_likelihood (@var{net}, @var{data})
## @deftypefnx {} {[@var{ll}, @var{perRecord}] =} log_likelihood (@var{net}, @var{data})
## @deftypefnx {} {[@dots{}] =} log_likelihood (@var{net}, @var{data}, "names", @var{names}, "levels", @var{levels})
## The log-likelihood of records under a discrete Bayesian network: how well the network
## explains them (natural log).
##
## @var{net} is a network struct as @code{read_bif} and @code{fit_cpts} return.  @var{data} is
## records x n, the columns in the order of @code{net.names}, values from 1 to the number of
## states of their variable (@code{read_records} codes); a NaN is a missing value, summed out
## exactly, so that a record's term is the log of the probability of its observed values.
## @var{perRecord} holds each record's term (-Inf for a record the network gives probability
## zero) and @var{ll} their sum.
##
## With @qcode{"names"} and @qcode{"levels"} as @code{read_records} returned them, the records'
## columns are matched to the network's variables by name (in any order; other columns are left
## out) and each column's levels are checked to be its variable's states in the same order, so
## that a file coded by its own values cannot be scored under another meaning of its codes: a
## different order of the same states is refused with the call of @code{read_records} that codes
## the file by the network (@code{level_mismatch}), as are other values.
##
## Records with no gaps cost one table lookup per variable.  Records with gaps are grouped by
## their pattern of gaps (identical records counted once) and summed out by exact variable
## elimination, many records per elimination.
##
## Errors (identifiers @code{dagkernels:log_likelihood:<reason>}): @var{data} without one column
## per variable (@code{bad_records}), records that the package's records check refuses other than
## for NaN (@code{data_class}, @code{data_value}, @code{data_range}: the first bad value with its
## record and column), a network struct that @code{write_bif} would refuse, a network whose clusters over the missing values exceed 2^27 entries
## (@code{too_large}).
##
## @example
## net = fit_cpts (dag, train);
## [ll, per] = log_likelihood (net, test);
## mean (per)          # held-out log-likelihood per record
## @end example
## @seealso{fit_cpts, query_bn, predict_bn, read_records}
## @end deftypefn
function [ll, perRecord] = log_likelihood (net, data, varargin)
  if (nargin < 2)
    print_usage ();
  endif
  caller = "log_likelihood";
  opts = dagk.parse_options (caller, struct ("names", [], "levels", []), varargin, 3);
  model = network.bn_model (net, caller);
  data = network.match_records (caller, net, data, opts.names, opts.levels);
  X = network.bn_records (data, model.arity, caller);
  if (isempty (X))
    perRecord = zeros (rows (X), 1);
  else
    out = network.bn_sweep (model, X, [], false);
    perRecord = out.logp;
  endif
  ll = sum (perRecord);
endfunction

%!shared net
%! net.names = {"a", "b"};
%! net.states = {{"x", "y"}, {"u", "v", "w"}};
%! net.dag = logical ([0 1; 0 0]);
%! net.cpt = {[0.3; 0.7], [0.5 0.1; 0.25 0.9; 0.25 0]};
%!test
%! [ll, per] = log_likelihood (net, [1 1; 2 2; 1 NaN; NaN 3; NaN NaN; NaN 2]);
%! want = log ([0.3 * 0.5; 0.7 * 0.9; 0.3; 0.3 * 0.25; 1; 0.3 * 0.25 + 0.7 * 0.9]);
%! assert (per, want, 1e-15);
%! assert (ll, sum (want), 1e-14);
%!test
%! [ll, per] = log_likelihood (net, [2 3; 1 3]);
%! assert (per, [-Inf; log(0.3 * 0.25)], 1e-15);
%! assert (ll, -Inf);
%! assert (log_likelihood (net, zeros (0, 2)), 0);
## A held-out file read by its own levels: with its names and levels the records are matched to
## the network by name and checked, and give what the network's own coding gives.
%!test
%! held = [1 2; 2 3; 1 1];                      # in the network's coding: a, b
%! theirs = [held(:, 2), 3 - held(:, 1)];       # columns b, a; a's levels the other way round
%! levels = {{"u", "v", "w"}, {"y", "x"}};
%! try
%!   log_likelihood (net, theirs, "names", {"b", "a"}, "levels", levels);
%!   error ("dagkernels:test:not_refused", "a different level order was taken");
%! catch err
%!   assert (err.identifier, "dagkernels:log_likelihood:level_mismatch");
%!   assert (! isempty (strfind (err.message, "read_records (file, \"network\", net)")));
%! end_try_catch
%! recoded = [held(:, 2), held(:, 1)];
%! assert (log_likelihood (net, recoded, "names", {"b", "a"}, "levels", {{"u", "v", "w"}, {"x", "y"}}),
%!         log_likelihood (net, held));
%!error id=dagkernels:log_likelihood:missing_column log_likelihood (net, [1 1], "names", {"a", "c"})
%!error id=dagkernels:log_likelihood:data_range log_likelihood (net, [1 4])
%!error <data\(2,1\) is 0.5> log_likelihood (net, [1 1; 0.5 1])
%!error id=dagkernels:log_likelihood:bad_records log_likelihood (net, [1 1 1])

%!demo
%! ## A network fitted on 2000 records explains 500 new ones of the same kind better than one
%! ## with the edge left out.
%! truth.names = {"rain", "grass"};
%! truth.states = {{"yes", "no"}, {"wet", "dry"}};
%! truth.dag = logical ([0 1; 0 0]);
%! truth.cpt = {[0.2; 0.8], [0.9 0.2; 0.1 0.8]};
%! train = sample_bn (truth, 2000, 1);
%! test = sample_bn (truth, 500, 2);
%! [ll, perRecord] = log_likelihood (fit_cpts (truth.dag, train), test);
%! llEmpty = log_likelihood (fit_cpts (false (2), train), test);
%! printf ("with the edge %.1f, without %.1f (per record %.3f)\n", ll, llEmpty, mean (perRecord));
