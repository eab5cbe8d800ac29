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
## column); a table of more than 2^27 entries.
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
    error ("fit_cpts: DATA must be a real matrix, records x variables");
  endif
  n = columns (data);
  if (! (islogical (dag) || isnumeric (dag)) || ! isequal (size (dag), [n n])
      || ! all (dag(:) == 0 | dag(:) == 1))
    error ("fit_cpts: DAG must be an n x n matrix of zeros and ones, n = %d columns of DATA", n);
  endif
  dag = logical (full (dag));
  left = true (1, n);
  while (any (left))
    roots = left & ! any (dag(left, :), 1);
    if (! any (roots))
      error ("fit_cpts: DAG has a cycle");
    endif
    left(roots) = false;
  endwhile
  data = double (data);

  ess = 1;
  names = dagk.node_names ("fit_cpts", [], n);
  states = [];
  arity = [];
  if (mod (numel (varargin), 2))
    error ("fit_cpts: options come in name, value pairs");
  endif
  for a = 1:2:numel (varargin)
    value = varargin{a + 1};
    switch (lower (varargin{a}))
      case "ess"
        if (! isnumeric (value) || ! isscalar (value) || ! isreal (value) || ! (value > 0)
            || ! isfinite (value))
          error ("fit_cpts: \"ess\" must be a positive scalar");
        endif
        ess = double (value);
      case "names"
        if (! iscellstr (value) || numel (value) != n)
          error ("fit_cpts: \"names\" must be a cell of %d names", n);
        endif
        names = value(:)';
      case "states"
        if (! iscell (value) || numel (value) != n || ! all (cellfun ("iscellstr", value)))
          error ("fit_cpts: \"states\" must be a cell of %d cells of state names", n);
        endif
        states = cellfun (@(s) s(:)', value(:)', "uniformoutput", false);
      case "arity"
        if (! isnumeric (value) || numel (value) != n || ! all (value(:) >= 1)
            || ! all (value(:) == fix (value(:))))
          error ("fit_cpts: \"arity\" must hold %d whole numbers of at least 1", n);
        endif
        arity = double (value(:)');
      otherwise
        error ("fit_cpts: unknown option '%s'", varargin{a});
    endswitch
  endfor
  if (! isempty (states))
    given = cellfun ("numel", states);
    if (! isempty (arity) && ! isequal (arity, given))
      error ("fit_cpts: \"arity\" and \"states\" disagree");
    endif
    arity = given;
  elseif (isempty (arity))
    arity = max ([ones(1, n); max(data, [], 1)], [], 1);
  endif

  bad = ! (data >= 1 & data <= arity & data == fix (data));
  if (any (bad(:)))
    [k, j] = find (bad, 1);
    error ("fit_cpts: record %d, column %d holds %g; values must be whole numbers 1..%d", ...
           k, j, data(k, j), arity(j));
  endif
  if (isempty (states))
    states = arrayfun (@(r) arrayfun (@(s) sprintf ("%d", s), 1:r, "uniformoutput", false), ...
                       arity, "uniformoutput", false);
  endif

  maxEntries = 2^27;
  cpt = cell (1, n);
  for i = 1:n
    pa = find (dag(:, i))';
    r = arity(i);
    q = prod (arity(pa));
    if (r * q > maxEntries)
      error ("fit_cpts: the table of '%s' would hold %g entries (more than 2^27)", names{i}, r * q);
    endif
    if (isempty (pa))
      config = ones (rows (data), 1);
    else
      config = 1 + (data(:, pa) - 1) * cumprod ([1, arity(pa(1:end-1))])';
    endif
    counts = accumarray ([data(:, i), config], 1, [r, q]);
    table = (counts + ess / (r * q)) ./ (sum (counts, 1) + ess / q);
    cpt{i} = reshape (table, [r, arity(pa), 1]);
  endfor
  net = struct ("names", {names}, "states", {states}, "dag", dag, "cpt", {cpt});
endfunction

%!demo
%! ## Records of rain and wet grass: the fitted table is near the one they were drawn from.
%! truth.names = {"rain", "grass"};
%! truth.states = {{"yes", "no"}, {"wet", "dry"}};
%! truth.dag = logical ([0 1; 0 0]);
%! truth.cpt = {[0.2; 0.8], [0.9 0.2; 0.1 0.8]};
%! data = sample_bn (truth, 2000, 1);
%! net = fit_cpts (truth.dag, data, "names", truth.names, "states", truth.states);
%! net.cpt{2}
