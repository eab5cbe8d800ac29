## -*- texinfo -*-
## @deftypefn  {} {@var{state} =} predict_bn (@var{net}, @var{data}, @var{target})
## @deftypefnx {} {[@var{state}, @var{prob}, @var{post}, @var{label}] =} predict_bn (@var{net}, @var{data}, @var{target})
## @deftypefnx {} {[@dots{}] =} predict_bn (@dots{}, "names", @var{names}, "levels", @var{levels})
## Predicts one variable of each record from its other columns: the most probable state of
## @var{target} given the record's other values under a discrete Bayesian network.
##
## @var{net} is a network struct as @code{read_bif} and @code{fit_cpts} return; @var{data} is
## records x n in the order of @code{net.names}, values from 1 to the number of states, NaN for a
## missing value (summed out exactly); the target's own column is ignored (it may hold the true
## values, or NaN).  @var{target} is a node name or number.
##
## @var{state} (records x 1) is the state number of highest posterior probability, ties going to
## the lowest state; @var{prob} is that probability; @var{post} (records x states of the target)
## the whole posterior; @var{label} (records x 1 cell) the predicted state's name.  A record
## whose other values the network gives probability zero has no posterior: its state,
## probability and posterior are NaN, its label empty.  With @qcode{"names"} and
## @qcode{"levels"} as @code{read_records} returned them, the records' columns are matched to the
## network's variables by name and their levels checked against its states, as
## @code{log_likelihood} does.
##
## Errors (identifiers @code{dagkernels:predict_bn:<reason>}): an unknown target
## (@code{unknown_node}), @var{data} without one column per variable (@code{bad_records}) or
## with a value that is not a state number or NaN (@code{data_value}, @code{data_range}, as the
## package's records check names them), a network struct that
## @code{write_bif} would refuse.
##
## @example
## net = fit_cpts (dag, train, "names", names, "states", levels);
## guess = predict_bn (net, test, "diagnosis");
## accuracy = mean (guess == test(:, strcmp (names, "diagnosis")))
## @end example
## @seealso{query_bn, log_likelihood, fit_cpts}
## @end deftypefn
function [state, prob, post, label] = predict_bn (net, data, target, varargin)
  if (nargin < 3)
    print_usage ();
  endif
  caller = "predict_bn";
  opts = dagk.parse_options (caller, struct ("names", [], "levels", []), varargin, 4);
  model = network.bn_model (net, caller);
  t = network.bn_node (net.names, target, caller, "TARGET");
  data = network.match_records (caller, net, data, opts.names, opts.levels);
  ## The target's own column is ignored, whatever it holds.
  if ((isnumeric (data) || islogical (data)) && ismatrix (data) && columns (data) == model.n)
    data(:, t) = 1;
  endif
  X = network.bn_records (data, model.arity, caller);
  X(:, t) = NaN;
  if (isempty (X))
    post = zeros (rows (X), model.arity(t));
  else
    out = network.bn_sweep (model, X, t, false);
    post = out.joint;
    post(out.logp == -Inf, :) = NaN;
  endif
  [prob, state] = max (post, [], 2);
  state(isnan (prob)) = NaN;
  if (nargout > 3)
    label = repmat ({""}, rows (state), 1);
    known = ! isnan (state);
    label(known) = net.states{t}(state(known));
  endif
endfunction

%!shared net
%! net.names = {"a", "b", "c"};
%! net.states = {{"x", "y"}, {"u", "v"}, {"p", "q", "r"}};
%! net.dag = logical ([0 1 0; 0 0 1; 0 0 0]);
%! net.cpt = {[0.5; 0.5], [0.8 0.2; 0.2 0.8], [0.4 0; 0.4 0.5; 0.2 0.5]};
%!test
%! [s, p, post] = predict_bn (net, [1 NaN 1; NaN 1 2; 2 NaN NaN; 1 2 3], "b");
%! assert (s, [1; 2; 2; 1]);
%! assert (p, [1; 0.25 / 0.45; 0.8; 0.16 / 0.26], 1e-15);
%! assert (post(1, :), [1 0]);
%! ## Ties go to the lowest state.
%! [s, p] = predict_bn (net, [NaN NaN NaN], 1);
%! assert ([s, p], [1, 0.5], 1e-15);
%!test
%! ## c = p is impossible after b = v: no prediction for a.
%! [s, p, post] = predict_bn (net, [NaN 2 1; 1 1 1], "a");
%! assert (isnan ([s(1), p(1)]));
%! assert (all (isnan (post(1, :))));
%! assert (s(2), 1);
%!test
%! ## The target's own column is ignored, also a value out of its range or not a state at all.
%! want = predict_bn (net, [1 NaN 1; 2 1 3], "b");
%! assert (predict_bn (net, [1 7 1; 2 -0.5 3], "b"), want);
%! assert (predict_bn (net, int8 ([1 9 1; 2 0 3]), "b"), want);
%!test
%! for t = 1:3
%!   [s, ~, ~, label] = predict_bn (net, [1 NaN 1; NaN 1 2; 2 NaN NaN; 1 2 3; NaN 2 1], t);
%!   known = ! isnan (s);
%!   assert (label(known), net.states{t}(s(known))');
%!   assert (all (cellfun ("isempty", label(! known))));
%! endfor
%! [~, ~, ~, label] = predict_bn (net, [NaN 2 1; 1 1 1], "a");    # the first is impossible
%! assert (label, {""; "x"});
%! ## Records coded by another file's levels, columns in another order: matched by name.
%! [s2, ~, ~, label2] = predict_bn (net, [3 2 1], "b", "names", {"c", "b", "a"},
%!                                  "levels", {{"p", "q", "r"}, {"u", "v"}, {"x", "y"}});
%! assert ([s2, label2], {1, "u"});
%!error id=dagkernels:predict_bn:level_mismatch predict_bn (net, [1 1 1], "b", "names", {"a", "b", "c"}, "levels", {{"y", "x"}, {"u", "v"}, {"p", "q", "r"}})
%!error id=dagkernels:predict_bn:unknown_node predict_bn (net, [1 1 1], "d")
%!error id=dagkernels:predict_bn:data_range predict_bn (net, [1 1 4], "a")

%!demo
%! ## Rain predicted from the grass: "yes" when it is wet, "no" when it is dry, each with its
%! ## probability.
%! net.names = {"rain", "grass"};
%! net.states = {{"yes", "no"}, {"wet", "dry"}};
%! net.dag = logical ([0 1; 0 0]);
%! net.cpt = {[0.3; 0.7], [0.9 0.2; 0.1 0.8]};
%! records = [1 1; 1 2];               # the first column (rain) is what is predicted
%! [state, prob] = predict_bn (net, records, "rain")
