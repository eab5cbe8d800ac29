## -*- texinfo -*-
## @deftypefn  {} {@var{net} =} fit_cpts (@var{dag}, @var{data})
## @deftypefnx {} {@var{net} =} fit_cpts (@var{dag}, @var{data}, @var{option}, @var{value}, @dots{})
## @deftypefnx {} {[@var{net}, @var{trace}] =} fit_cpts (@var{dag}, @var{data}, "missing", "em", @dots{})
## Fits the conditional probability tables of a DAG to discrete records: the posterior mean of
## each table under the BDeu prior, the prior of the BDeu score.
##
## @var{dag} is n x n (@code{dag(i, j)} for an edge i -> j), acyclic; @var{data} is a
## records x n matrix of whole numbers, column j from 1 to the number of states of variable j.
## For variable i with r states and q configurations of its parents, N(k, c) records with
## state k under parent configuration c, and equivalent sample size ess:
## @example
## cpt@{i@}(k, c) = (N(k, c) + ess / (r q)) / (sum over k of N(k, c) + ess / q)
## @end example
## so that a configuration never seen gets the uniform distribution.  The result is a network
## struct as @code{read_bif} returns (names, states, dag, cpt; @code{cpt@{i@}} of size
## [r, states of each parent in increasing node order]), ready for @code{write_bif} and
## @code{sample_bn}.
##
## Options:
## @table @code
## @item "ess"
## equivalent sample size, a positive scalar (default 1, as the BDeu score of @code{learn_dag}).
## @item "names"
## 1 x n cell of variable names (default "X1", "X2", ...), e.g. the names of
## @code{read_records}.
## @item "states"
## 1 x n cell of cells of state names (default "1", "2", ... up to the arity), e.g. the levels of
## @code{read_records}; the number of names of variable j is its number of states.
## @item "arity"
## 1 x n numbers of states, when no state names are given (default: the largest value of each
## column).
## @item "missing"
## "em": @var{data} may hold NaN for missing values, and the tables are fitted by EM
## (expectation-maximization): each iteration fills the gaps of every record by their exact
## posterior under the current tables (one variable elimination per pattern of gaps, or per
## batch of records with rare patterns) and makes the tables from the expected counts with the
## prior above.  It starts from the records in which each family is complete.  @var{trace}
## holds the log-likelihood of the records under the tables of each iteration.
## @item "iterations"
## with "missing": at most this many iterations (default 100).
## @item "tolerance"
## with "missing": stop once the log-likelihood changes by at most this much times its size
## (default 1e-6).
## @end table
##
## Errors: a @var{dag} that is not n x n of zeros and ones or has a cycle; data that are not whole
## numbers from 1 to the number of states (the first bad value is named with its record and
## column); names that are empty or repeated; a table of more than 2^27 entries; more than 2^20
## states of a variable without state names.
##
## @example
## [data, names, levels] = read_records ("garden.csv");
## dag = learn_dag (data);
## net = fit_cpts (dag, data, "names", names, "states", levels);
## write_bif (net, "garden.bif");
## @end example
## @seealso{read_records, write_bif, sample_bn, learn_dag}
## @end deftypefn
function [net, trace] = fit_cpts (dag, data, varargin)
  if (nargin < 2)
    print_usage ();
  endif
  trace = [];
  if (any (strcmpi ("missing", varargin(1:2:end))))
    [net, trace] = dagk.fit_em (dag, data, varargin{:});
    return;
  endif
  if (! (isnumeric (data) || islogical (data)) || ! isreal (data) || ndims (data) != 2
      || issparse (data))
    dagk.fail ("fit_cpts", "data_class", "DATA must be a real matrix, records x variables");
  endif
  n = columns (data);
  dag = check_dag (dag, n);
  opts = dagk.parse_options ("fit_cpts", struct ("ess", 1, "names", [], "states", [], "arity", []),
                             varargin, 3);
  [ess, names, states, arity] = check_options (opts, data, n);
  cpt = bdeu_tables (dag, data, arity, ess, names);
  net = struct ("names", {names}, "states", {states}, "dag", dag, "cpt", {cpt});
endfunction

function dag = check_dag (dag, n)
  if (! (islogical (dag) || isnumeric (dag)) || ! isequal (size (dag), [n n])
      || ! all (dag(:) == 0 | dag(:) == 1))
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
  ess = opts.ess;
  if (! isnumeric (ess) || ! isscalar (ess) || ! isreal (ess) || ! (ess > 0) || ! isfinite (ess))
    dagk.fail ("fit_cpts", "ess", "\"ess\" must be a positive scalar");
  endif
  ess = double (ess);
  if (! isempty (opts.names) && (! iscell (opts.names) || numel (opts.names) != n))
    dagk.fail ("fit_cpts", "names", "\"names\" must be a cell of %d names", n);
  endif
  names = dagk.node_names ("fit_cpts", opts.names, n, "\"names\"");
  states = opts.states;
  arity = opts.arity;
  if (! isempty (states))
    if (! iscell (states) || numel (states) != n || ! all (cellfun ("iscellstr", states)))
      dagk.fail ("fit_cpts", "states", "\"states\" must be a cell of %d cells of state names", n);
    endif
    states = cellfun (@(s) s(:)', states(:)', "uniformoutput", false);
    given = cellfun ("numel", states);
    if (! isempty (arity) && ! isequal (double (arity(:)'), given))
      dagk.fail ("fit_cpts", "arity", "\"arity\" and \"states\" disagree");
    endif
    arity = given;
  endif
  if (! isempty (arity))
    if (! isnumeric (arity) || ! isreal (arity) || numel (arity) != n)
      dagk.fail ("fit_cpts", "arity", "\"arity\" must hold %d whole numbers of at least 1", n);
    endif
    bad = find (! (arity(:)' >= 1 & arity(:)' == fix (arity(:)') & isfinite (arity(:)')), 1);
    if (! isempty (bad))
      dagk.fail ("fit_cpts", "arity",
                 "\"arity\" must hold %d whole numbers of at least 1; arity(%d) is %g", n, bad,
                 arity(bad));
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
    states = arrayfun (@number_names, arity, "uniformoutput", false);
  endif
endfunction

## "1", "2", ... "r", in one sprintf.
function s = number_names (r)
  text = sprintf ("%d\n", 1:r);
  ends = find (text == "\n");
  s = mat2cell (text(text != "\n"), 1, diff ([0, ends]) - 1);
endfunction

## The BDeu posterior-mean table of every node from the counts of its family.
function cpt = bdeu_tables (dag, data, arity, ess, names)
  n = columns (data);
  cpt = cell (1, n);
  for i = 1:n
    pa = find (dag(:, i))';
    r = arity(i);
    q = dagk.table_columns ("fit_cpts", names{i}, r, arity(pa));
    config = dagk.config_index (data(:, pa), arity(pa));
    counts = accumarray ([double(data(:, i)), config], 1, [r, q]);
    table = (counts + ess / (r * q)) ./ (sum (counts, 1) + ess / q);
    cpt{i} = reshape (table, [r, arity(pa), 1]);
  endfor
endfunction

%!shared truth
%! truth.names = {"rain", "grass"};
%! truth.states = {{"yes", "no"}, {"wet", "dry"}};
%! truth.dag = logical ([0 1; 0 0]);
%! truth.cpt = {[0.2; 0.8], [0.9 0.2; 0.1 0.8]};
%!test
%! ## Counts plus ess / (r q) over the column's counts plus ess / q.
%! data = [1 1; 1 1; 1 2; 2 2];
%! net = fit_cpts (truth.dag, data, "names", truth.names, "states", truth.states, "ess", 2);
%! assert (net.cpt{1}, [3 + 1; 1 + 1] / (4 + 2), eps);
%! assert (net.cpt{2}, [(2 + 0.5) / 4, 0.5 / 2; (1 + 0.5) / 4, (1 + 0.5) / 2], eps);
%! assert (net.names, truth.names);
%! assert (net.states, truth.states);
%!test
%! net = fit_cpts ([0 1; 0 0], [1 3; 2 1]);
%! assert (net.names, {"X1", "X2"});
%! assert (net.states, {{"1", "2"}, {"1", "2", "3"}});
%! assert (size (net.cpt{2}), [3 2]);
%!error <fit_cpts: DAG has a cycle: 1 -. 2 -. 1> fit_cpts ([0 1; 1 0], [1 1])
%!error <fit_cpts: NAMES\{1\} and NAMES\{2\} are both 'a'|"names"\{1\} and "names"\{2\} are both 'a'> fit_cpts ([0 1; 0 0], [1 1], "names", {"a", "a"})
%!error <fit_cpts: "arity" must hold 2 whole numbers of at least 1; arity\(2\) is Inf> fit_cpts ([0 1; 0 0], [1 1], "arity", [2 Inf])
%!error <fit_cpts: variable 'X2' has 10000000 states> fit_cpts ([0 1; 0 0], [1 1e7; 2 1])
%!error <fit_cpts: option "size" does not exist> fit_cpts ([0 1; 0 0], [1 1], "size", 1)
%!test
%! try
%!   fit_cpts ([0 1; 0 0], [1 0.5]);
%! catch err
%!   assert (strncmp (err.identifier, "dagkernels:fit_cpts:", 20));
%! end_try_catch

%!demo
%! ## Records of rain and wet grass: the fitted table is near the one they were drawn from.
%! truth.names = {"rain", "grass"};
%! truth.states = {{"yes", "no"}, {"wet", "dry"}};
%! truth.dag = logical ([0 1; 0 0]);
%! truth.cpt = {[0.2; 0.8], [0.9 0.2; 0.1 0.8]};
%! data = sample_bn (truth, 2000, 1);
%! net = fit_cpts (truth.dag, data, "names", truth.names, "states", truth.states);
%! net.cpt{2}
