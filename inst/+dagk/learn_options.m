## [data, opts] = dagk.learn_options (caller, data, allowed, varargin)
## Checks the data and the name-value options shared by the structure-learning functions.
##
## caller names the function in messages; allowed is a cell of the option names the caller takes
## (any other name is refused, naming it and the allowed ones). Names are matched without regard
## to case. data comes back as given, after every value has been checked to be a whole number
## 1..arity (the first bad one is named with its row and column).
##
## opts always has these fields, with their defaults when not given or not allowed:
##   arity        1 x n double: per column, by default the column's largest value
##   score        "bdeu" (default), "k2" or "bic"; ess: 1
##   max_parents  3, or Inf for no limit
##   blacklist, whitelist  n x n logical, edges forbidden and required (default none); checked to
##                not contradict each other, the whitelist to have no cycle and to fit max_parents
##   start        n x n logical starting graph ([] when not given); checked to be acyclic, to hold
##                no blacklisted edge, to fit max_parents and, with the whitelist added, to stay acyclic
##   method       "hill-climb" (default), "tabu", "exact" or "ges"
##   restarts     0; seed: 1; perturb: [] (the caller picks the number of random moves of a restart)
##   tabu_length  10 (moves an edge stays tabu); tabu_steps: 30 (moves without a better score
##                before tabu search stops)
##   verbose      true or false, or [] when not given: the caller decides by the size of the work
## Any other allowed option is kept as a field of its own name, [] when not given.
function [data, opts] = learn_options (caller, data, allowed, varargin)
  allowed = lower (allowed);
  if (! (isnumeric (data) || islogical (data)) || ! ismatrix (data) || issparse (data)
      || ! isreal (data))
    error ("%s: data must be a full, real numeric matrix of records x variables", caller);
  endif
  if (isempty (data))
    error ("%s: data has %d records and %d variables; it needs at least one of each",
           caller, rows (data), columns (data));
  endif
  n = columns (data);

  given = struct ();
  if (mod (numel (varargin), 2) != 0)
    error ("%s: options come in name, value pairs; %d arguments follow the data", caller, numel (varargin));
  endif
  for k = 1:2:numel (varargin)
    name = varargin{k};
    if (! ischar (name) || ! isrow (name))
      error ("%s: argument %d must be an option name", caller, k + 1);
    endif
    key = lower (name);
    if (! any (strcmp (key, allowed)))
      error ("%s: option \"%s\" does not exist; the options are: %s", caller, name,
             strjoin (allowed, ", "));
    endif
    given.(valid_field (key)) = varargin{k + 1};
  endfor

  opts = struct ();
  opts.arity = check_data (caller, data, take (given, "arity", []));

  opts.score = lower (take (given, "score", "bdeu"));
  if (! ischar (opts.score) || ! any (strcmp (opts.score, {"bdeu", "k2", "bic"})))
    error ("%s: score must be \"bdeu\", \"k2\" or \"bic\"", caller);
  endif
  opts.ess = take (given, "ess", 1);
  if (! (isnumeric (opts.ess) && isscalar (opts.ess) && isreal (opts.ess)
         && opts.ess > 0 && isfinite (opts.ess)))
    error ("%s: ess must be a positive finite number", caller);
  endif
  opts.ess = double (opts.ess);

  opts.max_parents = take (given, "max_parents", 3);
  if (! (isnumeric (opts.max_parents) && isscalar (opts.max_parents) && opts.max_parents >= 0
         && (isinf (opts.max_parents) || opts.max_parents == fix (opts.max_parents))))
    error ("%s: max_parents must be a whole number of at least 0, or Inf", caller);
  endif
  opts.max_parents = double (opts.max_parents);

  opts.blacklist = edge_matrix (caller, "blacklist", take (given, "blacklist", false (n)), n);
  opts.whitelist = edge_matrix (caller, "whitelist", take (given, "whitelist", false (n)), n);
  if (any (diag (opts.whitelist)))
    v = find (diag (opts.whitelist), 1);
    error ("%s: the whitelist requires the edge %d -> %d, a loop on one node", caller, v, v);
  endif
  both = opts.whitelist & opts.blacklist;
  if (any (both(:)))
    [i, j] = find (both, 1);
    error ("%s: the edge %d -> %d is both required (whitelist) and forbidden (blacklist)", caller, i, j);
  endif
  cycle = dagk.find_cycle (opts.whitelist);
  if (! isempty (cycle))
    error ("%s: the whitelist has a cycle: %s", caller, path_text (cycle));
  endif
  if (isfield (given, "max_parents") || any (strcmp ("max_parents", allowed)))
    fits_parents (caller, "whitelist", opts.whitelist, opts.max_parents);
  endif

  opts.start = take (given, "start", []);
  if (! isempty (opts.start))
    opts.start = edge_matrix (caller, "start", opts.start, n);
    cycle = dagk.find_cycle (opts.start);
    if (! isempty (cycle))
      error ("%s: the start graph has a cycle: %s", caller, path_text (cycle));
    endif
    bad = opts.start & opts.blacklist;
    if (any (bad(:)))
      [i, j] = find (bad, 1);
      error ("%s: the start graph has the edge %d -> %d, which the blacklist forbids", caller, i, j);
    endif
    cycle = dagk.find_cycle (opts.start | opts.whitelist);
    if (! isempty (cycle))
      error ("%s: the start graph with the whitelist's edges added has a cycle: %s", caller,
             path_text (cycle));
    endif
    fits_parents (caller, "start graph with the whitelist's edges", opts.start | opts.whitelist,
                  opts.max_parents);
  endif

  opts.method = lower (take (given, "method", "hill-climb"));
  if (! ischar (opts.method) || ! any (strcmp (opts.method, {"hill-climb", "tabu", "exact", "ges"})))
    error ("%s: method must be \"hill-climb\", \"tabu\", \"exact\" or \"ges\"", caller);
  endif
  opts.restarts = whole_option (caller, "restarts", take (given, "restarts", 0));
  opts.seed = take (given, "seed", 1);
  if (! (isnumeric (opts.seed) && isscalar (opts.seed) && isreal (opts.seed) && isfinite (opts.seed)))
    error ("%s: seed must be a finite number", caller);
  endif
  opts.perturb = take (given, "perturb", []);
  if (! isempty (opts.perturb))
    opts.perturb = whole_option (caller, "perturb", opts.perturb);
  endif
  opts.tabu_length = whole_option (caller, "tabu_length", take (given, "tabu_length", 10));
  opts.tabu_steps = whole_option (caller, "tabu_steps", take (given, "tabu_steps", 30));

  opts.verbose = take (given, "verbose", []);
  if (! isempty (opts.verbose))
    if (! ((islogical (opts.verbose) || isnumeric (opts.verbose)) && isscalar (opts.verbose)))
      error ("%s: verbose must be true or false", caller);
    endif
    opts.verbose = logical (opts.verbose);
  endif

  ## Options of the caller's own: kept as they were given.
  for k = 1:numel (allowed)
    f = valid_field (allowed{k});
    if (! isfield (opts, f))
      opts.(f) = take (given, f, []);
    endif
  endfor
endfunction

function f = valid_field (name)
  f = strrep (name, "-", "_");
endfunction

function v = take (given, name, default)
  if (isfield (given, name))
    v = given.(name);
  else
    v = default;
  endif
endfunction

function arity = check_data (caller, data, arity)
  n = columns (data);
  x = double (data);
  bad = ! (x >= 1 & x == fix (x) & isfinite (x));
  if (any (bad(:)))
    [i, j] = find (bad, 1);
    if (isnan (x(i, j)))
      error ("%s: data(%d,%d) is NaN; values must be whole numbers 1..arity", caller, i, j);
    elseif (x(i, j) != fix (x(i, j)))
      error ("%s: data(%d,%d) is %g, a fraction; values must be whole numbers 1..arity",
             caller, i, j, x(i, j));
    else
      error ("%s: data(%d,%d) is %g; values must be whole numbers 1..arity", caller, i, j, x(i, j));
    endif
  endif
  top = max (x, [], 1);
  if (isempty (arity))
    arity = top;
    return;
  endif
  if (! (isnumeric (arity) && isvector (arity) && isreal (arity)))
    error ("%s: arity must be a numeric vector, one value per column of data", caller);
  endif
  if (numel (arity) != n)
    error ("%s: arity has %d elements; data has %d columns, one arity each", caller, numel (arity), n);
  endif
  arity = double (arity(:)');
  if (any (! (arity >= 1 & arity == fix (arity) & isfinite (arity))))
    j = find (! (arity >= 1 & arity == fix (arity) & isfinite (arity)), 1);
    error ("%s: arity(%d) is %g; an arity must be a whole number of at least 1", caller, j, arity(j));
  endif
  over = top > arity;
  if (any (over))
    j = find (over, 1);
    i = find (x(:, j) > arity(j), 1);
    error ("%s: data(%d,%d) is %g, outside 1..%d (the arity of column %d)", caller, i, j,
           x(i, j), arity(j), j);
  endif
endfunction

function g = edge_matrix (caller, what, g, n)
  if (! ((islogical (g) || isnumeric (g)) && isequal (size (g), [n, n])))
    error ("%s: %s must be a %d x %d logical matrix (one row and column per variable)",
           caller, what, n, n);
  endif
  if (isnumeric (g) && any (isnan (g(:))))
    error ("%s: %s holds NaN", caller, what);
  endif
  g = logical (full (g));
endfunction

function fits_parents (caller, what, g, maxParents)
  counts = sum (g, 1);
  if (any (counts > maxParents))
    j = find (counts > maxParents, 1);
    error ("%s: the %s gives node %d %d parents; max_parents is %d", caller, what, j, counts(j),
           maxParents);
  endif
endfunction

function v = whole_option (caller, name, v)
  if (! (isnumeric (v) && isscalar (v) && isreal (v) && v >= 0 && v == fix (v) && isfinite (v)))
    error ("%s: %s must be a whole number of at least 0", caller, name);
  endif
  v = double (v);
endfunction

function t = path_text (cycle)
  t = strjoin (arrayfun (@num2str, cycle, "UniformOutput", false), " -> ");
endfunction
