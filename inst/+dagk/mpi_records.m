## [opts, restore] = dagk.mpi_records (caller, opts)
## For a learner given "parallel", "mpi" with its own block of the records on each process:
## the arities of all blocks (each column's largest over every process, or the "arity" given,
## which every process must give alike) in opts.arity, and sharded records turned on
## (mpiShards) until restore, an onCleanup object, is cleared (when the caller returns or
## fails). While on, every familyScores and ciTests call counts over all the blocks; every
## process must then make the same calls, which the same options and arities ensure.
function [opts, restore] = mpi_records (caller, opts)
  [~, count] = dagk.mpi_world (caller);
  arities = mpiGather (double (opts.arity(:)'));
  widths = cellfun ("numel", arities);
  if (any (widths != widths(1)))
    p = find (widths != widths(1), 1);
    dagk.fail (caller, "shards",
               "process %d of %d holds records of %d columns and process 0 of %d: every process must hold the same columns",
               p - 1, count, widths(p), widths(1));
  endif
  opts.arity = max (vertcat (arities{:}), [], 1);
  before = mpiShards (true);
  restore = onCleanup (@() mpiShards (before));
endfunction

%!test
%! [~, ~, built] = mpiInfo ();
%! if (built)
%!   before = mpiShards (false);
%!   [opts, restore] = dagk.mpi_records ("learn_dag", struct ("arity", [2 3], "score", "bic"));
%!   assert (opts, struct ("arity", [2 3], "score", "bic"));
%!   assert (mpiShards (), true);
%!   clear restore
%!   assert (mpiShards (), false);
%!   mpiShards (before);
%! endif
