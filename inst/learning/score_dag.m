## -*- texinfo -*-
## @deftypefn  {} {@var{total} =} score_dag (@var{dag}, @var{data})
## @deftypefnx {} {[@var{total}, @var{perNode}] =} score_dag (@var{dag}, @var{data}, @var{name}, @var{value}, @dots{})
## The score of a Bayesian-network structure on discrete data: the sum of its families' log
## scores.
##
## @var{dag} is n x n, @var{dag}(i, j) true (nonzero) for the edge i -> j, and must be acyclic.
## @var{data} is records x n, any numeric class, with values 1..arity.  Options, as for
## @code{learn_dag}:
## @table @asis
## @item @qcode{"arity"}
## one arity per column; by default each column's largest value.
## @item @qcode{"score"}
## @qcode{"bdeu"} (default), @qcode{"k2"} or @qcode{"bic"}.
## @item @qcode{"ess"}
## the equivalent sample size of BDeu, default 1.
## @item @qcode{"parallel"}
## @qcode{"none"} (default) or @qcode{"mpi"}: under @code{mpirun -n P octave-cli @dots{}}, each
## process passes its own block of the records (the same columns), and the counts behind every
## family score are summed over the processes: every process returns what one process holding all the
## blocks returns (the same score, to the bit); a family of more than 2^22 cells is refused.  Every process must pass the same options.  Refused, saying what to
## install, in a build without MPI.
## @end table
## There is no parent limit: every family of @var{dag} is scored, however many parents it has.
##
## @var{total} is the network score; @var{perNode} (1 x n) holds each node's family score, the
## node given its parents in @var{dag}, so that @var{total} = sum (@var{perNode}).  Scores come
## from @code{familyScores}, counted straight from the data; no count tree is built or changed.
##
## Errors name what is wrong, with identifiers @code{dagkernels:score_dag:<reason>}: a graph that
## is not n x n or has a cycle (the cycle is named), data as @code{learn_dag} refuses them (values
## that are not whole numbers in 1..arity, row and column named; NaN; text), an arity vector of
## the wrong length, an option that does not exist.
##
## @example
## data = [1 1; 2 2; 2 2; 1 1; 1 2];
## score_dag ([0 1; 0 0], data) - score_dag (zeros (2), data)   # evidence for 1 -> 2
## @end example
## @seealso{learn_dag, familyScores}
## @end deftypefn
function [total, perNode] = score_dag (dag, data, varargin)
  if (nargin < 2)
    print_usage ();
  endif
  ## Under mpirun, a failure on one process alone stops every process rather than leave them
  ## waiting for it.
  [guarded, out] = dagk.mpi_guard ("score_dag", @score_dag, nargout, [{dag, data}, varargin]);
  if (guarded)
    [total, perNode] = out{:};
    return;
  endif
  [data, opts] = dagk.learn_options ({"score_dag", 3}, data, {"arity", "score", "ess", "parallel"},
                                     varargin{:});
  if (isequal (opts.parallel, "mpi"))
    [opts, shards] = dagk.mpi_records ("score_dag", opts);   # until score_dag returns
  endif
  n = columns (data);
  if (! ((isnumeric (dag) || islogical (dag)) && isequal (size (dag), [n, n])))
    dagk.fail ("score_dag", "size",
               "dag must be %d x %d (one row and column per column of data), not %s", n, n,
               dagk.value_text (dag));
  endif
  dag = logical (dag);
  [cycle, ~, text] = dagk.find_cycle (dag);
  if (! isempty (cycle))
    dagk.fail ("score_dag", "cycle", "dag has a cycle: %s", text);
  endif
  perNode = dagk.family_scores_of (dag, data, opts);
  total = sum (perNode);
endfunction

## Each node's score is its family's familyScores value, and the total their sum, in any
## numeric class of the data.
%!test
%! data = [1 1 2; 2 2 2; 2 2 1; 1 1 1; 2 1 2; 1 2 2];
%! dag = logical ([0 1 1; 0 0 1; 0 0 0]);
%! [total, perNode] = score_dag (dag, data);
%! want = familyScores (data, [2 2 2], (1:3)', [0 0; 1 0; 1 2], "bdeu", 1)';
%! assert (perNode, want);
%! assert (total, sum (want));
%! assert (score_dag (dag, int16 (data), "score", "bic"),
%!         sum (familyScores (data, [2 2 2], (1:3)', [0 0; 1 0; 1 2], "bic", 1)));
%! assert (score_dag (zeros (3), data, "arity", [3 2 2], "ess", 2),
%!         sum (familyScores (data, [3 2 2], (1:3)', zeros (3, 0), "bdeu", 2)));

%!error <Invalid call> score_dag (zeros (2))
%!error <score_dag: dag has a cycle: 1 -. 2 -. 1> score_dag ([0 1; 1 0], [1 1; 2 2])
%!error <score_dag: dag must be 2 x 2> score_dag (zeros (3), [1 1; 2 2])
%!error <score_dag: option "max_parents" does not exist> score_dag (zeros (2), [1 1; 2 2], "max_parents", 2)
%!error <score_dag: data\(1,1\) is 2.5, a fraction> score_dag (zeros (2), [2.5 1; 2 2])
%!error <score_dag: data is text> score_dag (zeros (2), "records.csv")
%!error <score_dag: argument 5 must be an option name> score_dag (zeros (2), [1 1; 2 2], "ess", 2, 7, 1)
%!test
%! try
%!   score_dag ([0 1; 1 0], [1 1; 2 2]);
%! catch err
%!   assert (err.identifier, "dagkernels:score_dag:cycle");
%! end_try_catch

%!demo
%! ## The true structure of a sampled chain scores above the empty graph and the reversed chain
%! ## scores the same under BDeu (score equivalence).
%! rand ("state", 1);
%! a = 1 + (rand (2000, 1) < 0.3);
%! b = 1 + (rand (2000, 1) < 0.2 + 0.6 * (a == 2));
%! c = 1 + (rand (2000, 1) < 0.1 + 0.7 * (b == 2));
%! data = [a b c];
%! chain = [0 1 0; 0 0 1; 0 0 0];
%! [s, perNode] = score_dag (chain, data)
%! empty = score_dag (zeros (3), data)
%! reversed = score_dag (chain', data)
