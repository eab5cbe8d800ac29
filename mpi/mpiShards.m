## -*- texinfo -*-
## @deftypefn  {} {@var{before} =} mpiShards (@var{on})
## @deftypefnx {} {@var{on} =} mpiShards ()
## Whether @code{familyScores} and @code{ciTests} count over the records of every process of
## the MPI job, each process passing its own block of records (same columns, same arities).
##
## While on, each of their calls counts the families' (or tests') tables on this process's
## block, sums the tables over the processes, and scores (or tests) the sums: every process gets
## what one process holding all the blocks would get, to the bit.  Every process must then make
## the same calls, with the same families, arities and options (checked, and refused on every
## process alike); a family of more than 2^22 cells is refused.  @var{on} is true or false;
## @var{before} the setting before the call.  The package's @qcode{"parallel", "mpi"} option of
## @code{learn_dag}, @code{score_dag} and @code{learn_pc} sets it for the call and restores it.
##
## @example
## before = mpiShards (true);
## s = familyScores (myBlock, arity, 3, [1 2], "bdeu", 1);   # over all the records
## mpiShards (before);
## @end example
## @seealso{familyScores, ciTests, mpiSum}
## @end deftypefn
