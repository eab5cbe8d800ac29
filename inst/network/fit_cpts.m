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
## prior above.  It starts from the records in which each family is complete.  Those tables
## maximize the expected log-likelihood plus the sum over every table entry of ess / (r q)
## times its log (the log density, less its constant, of the Dirichlet prior whose mode is the
## posterior mean), so each iteration raises the log-likelihood plus that sum, while the
## log-likelihood alone can fall.  @var{trace} holds the log-likelihood of the records plus
## that sum under the tables each iteration starts from; it never falls.
## @item "iterations"
## with "missing": at most this many iterations, a whole number from 1 to 10000 (default 100).
## @item "tolerance"
## with "missing": stop once @var{trace} changes by at most this much times its size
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
  ## The options of both fits; "iterations" and "tolerance" are EM's alone.
  [opts, given] = dagk.parse_options ("fit_cpts", struct ("ess", 1, "names", [], "states", [],
                                                          "arity", [], "missing", [],
                                                          "iterations", [], "tolerance", []),
                                      varargin, 3);
  if (isfield (given, "missing"))
    [net, trace] = network.fit_em (dag, data, varargin{:});
    return;
  endif
  for f = {"iterations", "tolerance"}
    if (isfield (given, f{1}))
      dagk.fail ("fit_cpts", "not_for_method",
                 "option \"%s\" is not used by the fit of complete records; it goes with \"missing\", \"em\"",
                 f{1});
    endif
  endfor
  if (! (isnumeric (data) || islogical (data)) || ! isreal (data) || ndims (data) != 2
      || issparse (data))
    dagk.fail ("fit_cpts", "data_class", "DATA must be a real matrix, records x variables");
  endif
  [net, arity, ess] = network.fit_inputs (dag, data, varargin);
  net.cpt = network.bdeu_tables (network.family_counts (net.dag, data, arity), arity, ess);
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
%!error <fit_cpts: arity\(2\) is Inf; an arity must be a whole number from 1 to 2\^31 - 1> fit_cpts ([0 1; 0 0], [1 1], "arity", [2 Inf])
%!error <fit_cpts: variable 'X2' has 10000000 states> fit_cpts ([0 1; 0 0], [1 1e7; 2 1])
%!error <fit_cpts: option "size" does not exist> fit_cpts ([0 1; 0 0], [1 1], "size", 1)
%!error <fit_cpts: option "tolerance" is not used by the fit of complete records> fit_cpts ([0 1; 0 0], [1 1], "tolerance", 1)
## The smallest ess: a parent configuration no record has keeps a uniform column (not 0 / 0).
%!test
%! net = fit_cpts ([0 1; 0 0], [1 1; 1 2], "arity", [2 2], "ess", 5e-324);
%! assert (net.cpt{2}, [0.5 0.5; 0.5 0.5]);
%! assert (net.cpt{1}, [1; 0]);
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
