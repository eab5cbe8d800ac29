## -*- texinfo -*-
## @deftypefn  {} {@var{p} =} query_bn (@var{net}, @var{target})
## @deftypefnx {} {@var{p} =} query_bn (@var{net}, @var{target}, @var{evidence})
## @deftypefnx {} {[@var{p}, @var{logpe}, @var{states}] =} query_bn (@dots{})
## The exact posterior distribution of one or more variables of a discrete Bayesian network
## given observed values of others.
##
## @var{net} is a network struct as @code{read_bif} and @code{fit_cpts} return (names, states,
## dag, cpt).  @var{target} is a node name, a node number, or a cell of names (or numbers): with
## one variable @var{p} is a column over its states summing to 1; with several, @var{p} is their
## joint table, dimension k over the states of the k-th variable given.
##
## @var{evidence} is a struct whose fields are node names and whose values are state names or
## state numbers (1-based), or a cell @code{@{name, state, name, state, @dots{}@}}; empty (or left
## out) gives the prior marginal.  @var{logpe} is the natural log of the probability of the
## evidence.  @var{states} names what @var{p}'s entries are: for one target the cell of its
## state names (entry k of @var{p} is the probability of state k), for several a cell with one
## such cell per target, in the order given (dimension k of @var{p} runs over cell k).
##
## The answer is exact: variable elimination with a greedy min-fill order (ties to the smallest
## cluster), in the plug-in @code{eliminateVariables}.  Nodes that are neither the target, nor
## observed, nor an ancestor of either are barren (they sum to one) and are left out first;
## observed variables are sliced out of each table.  The cost then follows the largest cluster of
## the remaining network, not its size.
##
## Errors (identifiers @code{dagkernels:query_bn:<reason>}): a node the network does not have
## (@code{unknown_node}), a state its variable does not have (@code{unknown_state}), a node that
## is both target and evidence (@code{target_and_evidence}), a node named twice as target
## (@code{repeated_target}) or as evidence (@code{repeated_evidence}), evidence that is neither
## a struct nor a cell of pairs (@code{bad_evidence}), evidence that the network gives probability
## zero (@code{impossible_evidence}; never a NaN answer), a cluster of more than 2^27 entries
## (@code{too_large}, with the memory it would take, before any table is made), and a network
## whose fields, names, tables or graph @code{write_bif} would refuse (named as it names them).
##
## @example
## net = read_bif ("asia.bif");
## query_bn (net, "lung", struct ("smoke", "yes", "xray", "yes"))
## query_bn (net, @{"tub", "lung"@}, @{"dysp", "yes"@})    # 2 x 2 joint
## @end example
## @seealso{read_bif, fit_cpts, log_likelihood, predict_bn, sample_bn}
## @end deftypefn
function [p, logpe, states] = query_bn (net, target, evidence)
  if (nargin < 2 || nargin > 3)
    print_usage ();
  endif
  if (nargin < 3)
    evidence = [];
  endif
  caller = "query_bn";
  ## The tables and the graph are checked by the plug-in; when it refuses, or the rest of the
  ## struct looks wrong, the package's network check names the fault as every function does.
  if (! looks_right (net))
    dagk.check_bn (net, caller);
  endif
  names = net.names;
  arity = cellfun ("numel", net.states(:)');
  cpt = net.cpt;
  if (! all (cellfun ("isclass", cpt, "double")))
    cpt = cellfun (@double, cpt, "uniformoutput", false);
  endif
  if (iscell (target))
    list = target(:)';
  else
    list = {target};
  endif
  if (isempty (list))
    dagk.fail (caller, "unknown_node", "TARGET names no node");
  endif
  t = zeros (1, numel (list));
  for k = 1:numel (list)
    t(k) = network.bn_node (names, list{k}, caller, "TARGET");
  endfor
  [ts, ord] = sort (t);
  if (any (diff (ts) == 0))
    dagk.fail (caller, "repeated_target", "TARGET names node '%s' twice",
               names{ts(find (diff (ts) == 0, 1))});
  endif

  x = evidence_row (net, evidence, caller);
  both = find (! isnan (x(t)), 1);
  if (! isempty (both))
    dagk.fail (caller, "target_and_evidence", "node '%s' is both target and evidence",
               names{t(both)});
  endif

  try
    [joint, logpe] = eliminateVariables (cpt, full (net.dag), x, ts);
  catch err
    if (strcmp (err.identifier, "dagkernels:eliminateVariables:toolarge"))
      dagk.fail (caller, "too_large", "%s", regexprep (err.message, "^eliminateVariables: ", ""));
    endif
    dagk.check_bn (net, caller);
    rethrow (err);
  end_try_catch
  if (logpe == -Inf)
    dagk.fail (caller, "impossible_evidence",
               "the evidence has probability zero under the network; no posterior exists");
  endif
  if (numel (t) == 1)
    p = joint;
    states = net.states{t};
  else
    states = net.states(t);
    perm = zeros (1, numel (t));
    perm(ord) = 1:numel (t);
    p = permute (reshape (joint, [arity(ts), 1]), perm);
  endif
endfunction

## The parts of a network struct that the plug-in does not check, checked quickly: its fields,
## unique names, one state name per row of each table, and distinct non-empty state names.
function ok = looks_right (net)
  ok = (isstruct (net) && isscalar (net) && all (isfield (net, {"names", "states", "dag", "cpt"}))
        && iscellstr (net.names) && ! isempty (net.names) && iscell (net.states)
        && iscell (net.cpt) && numel (net.states) == numel (net.names)
        && numel (net.cpt) == numel (net.names) && all (cellfun ("iscellstr", net.states))
        && all (cellfun ("isnumeric", net.cpt)) && all (cellfun ("isreal", net.cpt)));
  if (ok)
    names = sort (net.names(:));
    ok = (! any (strcmp (names(1:end-1), names(2:end)))
          && all (cellfun ("size", net.cpt(:), 1) == cellfun ("numel", net.states(:)))
          && distinct_states (net.states));
  endif
endfunction

## Every state name non-empty and none twice in one variable, all variables at once.
function ok = distinct_states (states)
  s = [states{:}];
  ok = all (cellfun ("isrow", s)) && ! any (cellfun ("isempty", s));
  if (ok)
    [~, ~, id] = unique (s);
    owner = repelem (1:numel (states), cellfun ("numel", states(:)'));
    ok = rows (unique ([owner(:), id(:)], "rows")) == numel (s);
  endif
endfunction

## The evidence as a row of state numbers over the network's nodes, NaN where not observed.
function x = evidence_row (net, evidence, caller)
  names = net.names;
  x = NaN (1, numel (names));
  if (isstruct (evidence))
    if (! isscalar (evidence))
      dagk.fail (caller, "bad_evidence", "EVIDENCE must be a scalar struct or a cell");
    endif
    pairs = [fieldnames(evidence)'; struct2cell(evidence)'];
  elseif (iscell (evidence))
    if (mod (numel (evidence), 2))
      dagk.fail (caller, "bad_evidence",
                 "EVIDENCE as a cell comes in name, state pairs; it has %d elements",
                 numel (evidence));
    endif
    pairs = reshape (evidence, 2, []);
  elseif (isempty (evidence))
    return;
  else
    dagk.fail (caller, "bad_evidence",
               "EVIDENCE must be a struct (node name = state) or a cell {name, state, ...}");
  endif
  for k = 1:columns (pairs)
    i = network.bn_node (names, pairs{1, k}, caller, "EVIDENCE");
    if (! isnan (x(i)))
      dagk.fail (caller, "repeated_evidence", "EVIDENCE names node '%s' twice", names{i});
    endif
    x(i) = state_number (net.states{i}, names{i}, pairs{2, k}, caller);
  endfor
endfunction

function s = state_number (states, name, v, caller)
  if (ischar (v) && (isrow (v) || isempty (v)))
    s = find (strcmp (states, v), 1);
    if (isempty (s))
      dagk.fail (caller, "unknown_state", "node '%s' has no state '%s'; its states are: %s",
                 name, v, strjoin (states, ", "));
    endif
  elseif (isnumeric (v) && isscalar (v) && isreal (v) && v == fix (v) && v >= 1
          && v <= numel (states))
    s = double (v);
  else
    dagk.fail (caller, "unknown_state",
               "the state of node '%s' must be one of its state names or a number from 1 to %d",
               name, numel (states));
  endif
endfunction

%!shared net
%! ## Rain and a sprinkler both wet the grass; the sprinkler is never on in the rain.
%! net.names = {"rain", "sprinkler", "grass"};
%! net.states = {{"yes", "no"}, {"on", "off"}, {"wet", "dry"}};
%! net.dag = logical ([0 1 1; 0 0 1; 0 0 0]);
%! net.cpt = {[0.2; 0.8], [0 0.4; 1 0.6], ...
%!            cat(3, [0.99 0.8; 0.01 0.2], [0.9 0.0; 0.1 1.0])};

%!test
%! ## By hand: P(rain, sprinkler, wet) over the four parent states.
%! j = [0.2 * 0 * 0.99, 0.2 * 1 * 0.9; 0.8 * 0.4 * 0.8, 0.8 * 0.6 * 0.0];
%! assert (query_bn (net, "rain", struct ("grass", "wet")), sum (j, 2) / sum (j(:)), 1e-15);
%! assert (query_bn (net, {"sprinkler", "rain"}, {"grass", 1}), j' / sum (j(:)), 1e-15);
%! [p, lp] = query_bn (net, 3);
%! assert (exp (lp), 1);
%! assert (p(1), sum (j(:)), 1e-15);
%! assert (query_bn (net, {"rain"}, struct ()), [0.2; 0.8]);
%! ## The answer's states by name: one cell for one target, one per target for a joint.
%! [~, ~, states] = query_bn (net, "rain", {"grass", "wet"});
%! assert (states, {"yes", "no"});
%! [p, ~, states] = query_bn (net, {"grass", "rain"});
%! assert (states, {{"wet", "dry"}, {"yes", "no"}});
%! assert (size (p), [2 2]);
%!error id=dagkernels:query_bn:unknown_node query_bn (net, "snow")
%!error <nodes are numbered 1 to 3> query_bn (net, 4)
%!error id=dagkernels:query_bn:unknown_state query_bn (net, "rain", {"grass", "damp"})
%!error <number from 1 to 2> query_bn (net, "rain", {"grass", 3})
%!error id=dagkernels:query_bn:target_and_evidence query_bn (net, {"rain", "grass"}, {"grass", "wet"})
%!error id=dagkernels:query_bn:repeated_target query_bn (net, {"rain", "rain"})
%!error id=dagkernels:query_bn:repeated_evidence query_bn (net, "rain", {"grass", 1, "grass", 1})
%!error id=dagkernels:query_bn:impossible_evidence query_bn (net, "grass", {"rain", "yes", "sprinkler", "on"})
%!error id=dagkernels:query_bn:bad_evidence query_bn (net, "rain", {"grass"})
%!error <query_bn: variable 'sprinkler' names a state twice: "on"> query_bn (setfield (net, "states", {{"yes", "no"}, {"on", "on"}, {"wet", "dry"}}), "rain")
%!error <query_bn: variable 'grass' has an empty state name \(state 1> query_bn (setfield (net, "states", {{"yes", "no"}, {"on", "off"}, {"", "dry"}}), "rain")
%!function refused_with (f, part)
%!  try
%!    f ();
%!  catch err
%!    assert (! isempty (strfind (err.message, part)), err.message);
%!    return;
%!  end_try_catch
%!  error ("dagkernels:test:not_refused", "not refused: wanted a message holding \"%s\"", part);
%!endfunction
%!test
%! ## A faulty network is named as the package's network check names it.
%! bad = net;
%! bad.cpt{2} = [0.5 0.4; 0.4 0.6];
%! refused_with (@() query_bn (bad, "rain"), "sums to 0.9");
%! bad = net;
%! bad.cpt{3} = bad.cpt{3}(:, :, 1);
%! refused_with (@() query_bn (bad, "rain"), "query_bn: NET.cpt{3} of 'grass' is [2 2]");
%! bad = net;
%! bad.cpt{1} = logical ([1; 0]);
%! refused_with (@() query_bn (bad, "rain"), "must be a real numeric array");
%! bad = net;
%! bad.dag(3, 1) = true;
%! bad.cpt{1} = repmat ([0.2; 0.8], 1, 2);
%! refused_with (@() query_bn (bad, "rain"), "query_bn: NET.dag has a cycle");
%! ## A sparse graph and single tables are taken as they come.
%! ok = net;
%! ok.dag = sparse (ok.dag);
%! ok.cpt{1} = single (ok.cpt{1});
%! assert (query_bn (ok, "rain"), [0.2; 0.8], 1e-7);

%!demo
%! ## Rain, sprinkler and wet grass: seeing the grass wet raises the chance of rain; learning
%! ## that the sprinkler was on explains it away.
%! net.names = {"rain", "sprinkler", "grass"};
%! net.states = {{"yes", "no"}, {"on", "off"}, {"wet", "dry"}};
%! net.dag = logical ([0 0 1; 0 0 1; 0 0 0]);
%! grass = reshape ([0.99 0.01, 0.8 0.2, 0.9 0.1, 0.05 0.95], [2 2 2]);   # (grass, rain, sprinkler)
%! net.cpt = {[0.2; 0.8], [0.3; 0.7], grass};
%! prior = query_bn (net, "rain")
%! wet = query_bn (net, "rain", struct ("grass", "wet"))
%! explained = query_bn (net, "rain", struct ("grass", "wet", "sprinkler", "on"))
