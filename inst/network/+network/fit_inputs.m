## [net, arity, ess] = network.fit_inputs (dag, data, args)
## The one check of what a network's tables are fitted from, for fit_cpts and its EM alike: the
## DAG (n x n of zeros and ones, n the columns of data, acyclic), the options in args (ess,
## names, states, arity; fit_cpts's name/value pairs), the records against the arities (the one
## records check; none where data has no rows) and the size of every table, in that order. net
## holds names, states (made where none were given) and dag, ready for its cpt; arity the
## numbers of states, ess the equivalent sample size. Refusals in fit_cpts's name.
function [net, arity, ess] = fit_inputs (dag, data, args)
  n = columns (data);
  dag = check_dag (dag, n);
  opts = dagk.parse_options ("fit_cpts", struct ("ess", 1, "names", [], "states", [], "arity", []),
                             args, 3);
  [ess, names, states, arity] = check_options (opts, data, n);
  ## The size of every table at once, its parents multiplied in node order; the first over the
  ## cap is refused by the one rule.
  dagk.network_columns ("fit_cpts", names, arity, dag);
  net = struct ("names", {names}, "states", {states}, "dag", dag);
endfunction

function dag = check_dag (dag, n)
  if (! (islogical (dag) || isnumeric (dag)) || ! isequal (size (dag), [n n])
      || (! islogical (dag) && ! all (dag(:) == 0 | dag(:) == 1)))
    dagk.fail ("fit_cpts", "dag",
               "DAG must be an n x n matrix of zeros and ones, n = %d columns of DATA", n);
  endif
  dag = logical (full (dag));
  [cycle, ~, text] = dagk.find_cycle (dag);
  if (! isempty (cycle))
    dagk.fail ("fit_cpts", "cycle", "DAG has a cycle: %s", text);
  endif
endfunction

## The options checked, the records checked against the arities (the one records check), and
## the state names made where none were given.
function [ess, names, states, arity] = check_options (opts, data, n)
  ## State names are made for at most this many states of a variable: more would take longer to
  ## name than any table of theirs takes to fit (a variable of 1e7 states, say, is an identifier).
  kMostStates = 2^20;
  context = struct ("n", n);
  ess = dagk.check_option ("fit_cpts", "ess", opts.ess);
  if (! isempty (opts.names))
    dagk.check_option ("fit_cpts", "names", opts.names, context);
  endif
  names = dagk.node_names ("fit_cpts", opts.names, n, "\"names\"");
  states = opts.states;
  arity = opts.arity;
  if (! isempty (states))
    dagk.check_option ("fit_cpts", "states", states, context);
    states = cellfun (@(s) s(:)', states(:)', "uniformoutput", false);
    given = cellfun ("numel", states);
    if (! isempty (arity) && ! isequal (double (arity(:)'), given))
      dagk.fail ("fit_cpts", "arity", "\"arity\" and \"states\" disagree");
    endif
    arity = given;
  endif
  if (! isempty (arity))
    ## The rule of dagk.check_records, which needs records: here on none as well.
    if (! isnumeric (arity) || ! isreal (arity) || numel (arity) != n)
      dagk.fail ("fit_cpts", "arity", "arity has %d elements; data has %d columns, one arity each",
                 numel (arity), n);
    endif
    bad = find (! (arity(:)' >= 1 & arity(:)' == fix (arity(:)') & arity(:)' < 2^31), 1);
    if (! isempty (bad))
      dagk.fail ("fit_cpts", "arity",
                 "arity(%d) is %s; an arity must be a whole number from 1 to 2^31 - 1", bad,
                 dagk.value_text (arity(bad)));
    endif
    arity = double (arity(:)');
  endif
  if (rows (data) > 0)
    arity = dagk.check_records ("fit_cpts", data, arity);
  elseif (isempty (arity))
    arity = ones (1, n);
  endif
  if (isempty (states))
    big = find (arity > kMostStates, 1);
    if (! isempty (big))
      dagk.fail ("fit_cpts", "too_many_states",
                 "variable '%s' has %d states, more than the %d fit_cpts gives names to; give its state names with \"states\", or fewer states",
                 names{big}, arity(big), kMostStates);
    endif
    states = cell (1, n);
    for r = unique (arity)
      states(arity == r) = {number_names(r)};
    endfor
  endif
endfunction

## "1", "2", ... "r", in one sprintf.
function s = number_names (r)
  text = sprintf ("%d\n", 1:r);
  ends = find (text == "\n");
  s = mat2cell (text(text != "\n"), 1, diff ([0, ends]) - 1);
endfunction

%!test
%! [net, arity, ess] = network.fit_inputs ([0 1; 0 0], [1 3; 2 1], {"ess", 2});
%! assert (net, struct ("names", {{"X1", "X2"}}, "states", {{{"1", "2"}, {"1", "2", "3"}}}, ...
%!                      "dag", logical ([0 1; 0 0])));
%! assert (arity, [2 3]);
%! assert (ess, 2);
%! [net, arity] = network.fit_inputs (false (2), zeros (0, 2), {"arity", [4 1]});
%! assert (arity, [4 1]);
%! assert (net.states{1}, {"1", "2", "3", "4"});
%!error <fit_cpts: DAG has a cycle: 1 -. 2 -. 1> network.fit_inputs ([0 1; 1 0], [1 1], {})
%!error <fit_cpts: the table of 'X3' would hold> network.fit_inputs (logical ([0 0 1; 0 0 1; 0 0 0]), zeros (0, 3), {"arity", [2^14 2^14 2]})
