## -*- texinfo -*-
## @deftypefn  {} {@var{res} =} cv_loglik (@var{data})
## @deftypefnx {} {@var{res} =} cv_loglik (@var{data}, @var{name}, @var{value}, @dots{})
## The k-fold cross-validated log-likelihood per record of learning a network from discrete
## records and fitting its tables: the usual way to compare learning settings.
##
## The records of @var{data} (records x variables, values whole numbers 1..arity) are dealt at
## random into k folds whose sizes differ by at most one.  For each fold, a graph is learnt by
## @code{learn_dag} from the other folds, its tables are fitted by @code{fit_cpts} to the same
## records, and the held-out records' log-likelihood (natural logarithm) is taken under that
## network.  Every record is held out once.  The records must be complete (no NaN), as
## @code{learn_dag} takes them; the log-likelihood of a record is the sum over the nodes of the
## log of the table entry its values pick.  With hill climbing or tabu search (no restarts), the
## folds' graphs are searched side by side, as @code{boot_strength} searches its replicates:
## the same graphs as @code{learn_dag} on each fold's training records, in fewer and larger
## @code{familyScores} calls.
##
## Options (names in any case):
## @table @asis
## @item @qcode{"folds"}
## k, a whole number from 2 to the number of records (default 10).
## @item @qcode{"seed"}
## a whole number (default 1): the same seed deals the same folds.  It is also the seed
## @code{learn_dag} gets (for restarts).  The caller's random number state is left as it was.
## @item @qcode{"parallel"}
## @qcode{"none"} (default) or @qcode{"mpi"}: under @code{mpirun -n P octave-cli @dots{}}, every
## process running the same script with the same records, each process takes its block of the
## folds and every process returns the whole result, the same bits as one process with the same
## seed, for any P.  Refused, saying what to install, in a build without MPI.
## @item @qcode{"verbose"}
## one line per fold.  By default the lines appear once the run has taken 5 seconds.
## @item every other option
## goes to @code{learn_dag} as given (@qcode{"method"}, @qcode{"score"}, @qcode{"max_parents"},
## @dots{}).  @qcode{"ess"} (default 1) is also the prior of the fitted tables;
## @qcode{"arity"} (default: each column's largest value in the whole of @var{data}) is the
## number of states of every fold's network, so that a held-out value never seen in training
## gets the probability the prior gives it.  Each is checked here, by @code{learn_dag}'s rules
## and its table of the options each method uses: a refusal carries this function's identifier
## (@code{dagkernels:cv_loglik:<reason>}) and lists this function's options.
## @end table
##
## @var{res} holds @code{loglik} (the mean log-likelihood per record over all held-out
## records), @code{fold_loglik} (1 x k, the mean per record of each fold's held-out records),
## @code{fold_size} (1 x k), @code{folds} (records x 1, the fold of each record), @code{dags}
## (n x n x k, each fold's learnt graph) and @code{time} (seconds).
##
## Errors: k that is not a whole number in 2..records, a seed that is not a whole number, data
## or options that @code{learn_dag} refuses.
##
## @example
## data = sample_bn (read_bif ("asia.bif"), 5000, 1);
## bdeu = cv_loglik (data, "folds", 5);
## bic = cv_loglik (data, "folds", 5, "score", "bic");
## printf ("BDeu %.4f, BIC %.4f per record\n", bdeu.loglik, bic.loglik);
## @end example
## @seealso{learn_dag, fit_cpts, boot_strength}
## @end deftypefn
function res = cv_loglik (data, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  ## Under mpirun, a failure on one process alone stops every process rather than leave them
  ## waiting for it.
  [guarded, out] = dagk.mpi_guard ("cv_loglik", @cv_loglik, nargout, [{data}, varargin]);
  if (guarded)
    [res] = out{:};
    return;
  endif
  clock0 = tic ();
  caller = "cv_loglik";
  defaults = struct ("folds", 10, "seed", 1, "verbose", [], "parallel", "none");
  [own, learnArgs, arity, ~, learn] = dagk.boot_options (caller, data, defaults, varargin);
  [N, n] = size (data);
  k = own.folds;
  if (k > N)
    ## The default, on fewer records than folds: the same refusal as a given one.
    dagk.check_option (caller, "folds", k, struct ("most", N));
  endif
  seed = own.seed;
  verbose = own.verbose;
  ess = learn.ess;

  folds = deal_folds (N, k, seed);
  held = accumarray (folds, 1, [k, 1])';
  ## Quiet runs stay quiet; long ones say how far they have come.
  report = dagk.progress_line (caller, verbose);
  report.clock = clock0;
  if (strcmp (own.parallel, "mpi"))
    ## Each process learns and scores its block of the folds; every one ends with all of them.
    [rank, count] = dagk.mpi_world (caller);
    mine = dagk.mpi_share (k, rank, count);
    if (rank > 0)
      report.on = false;
    endif
    parts = dagk.mpi_collect (caller, @() fold_results (data, folds, held, mine, learnArgs, arity,
                                                        learn, seed, ess, report, caller));
    dags = cat (3, parts{1}{:});
    total = [parts{2}{:}];
  else
    out = fold_results (data, folds, held, 1:k, learnArgs, arity, learn, seed, ess, report, caller);
    [dags, total] = out{:};
  endif
  res = struct ("loglik", sum (total) / N, "fold_loglik", total ./ held, "fold_size", held,
                "folds", folds, "dags", dags, "time", toc (clock0));
endfunction

## The graphs learnt on the training records of the folds mine, and each fold's log-likelihood of
## its held-out records, as a cell row {dags, total}, in the order of mine.
function out = fold_results (data, folds, held, mine, learnArgs, arity, learn, seed, ess, report, caller)
  [N, n] = size (data);
  K = numel (mine);
  dags = false (n, n, K);
  total = zeros (1, K);
  ## Folds whose training records are as many are learnt side by side when they can be (a
  ## training sample of each, as boot_strength's resamples); otherwise learn_dag once per fold.
  [opts, group] = dagk.boot_plan (caller, data, learnArgs, arity, max (K, 1));
  if (! isempty (opts))
    trainSize = N - held(mine);
    for s = unique (trainSize)
      same = find (trainSize == s);
      for first = 1:group:numel (same)
        part = same(first:min (numel (same), first + group - 1));
        index = zeros (s, numel (part));
        for c = 1:numel (part)
          index(:, c) = find (folds != mine(part(c)));
        endfor
        dags(:, :, part) = dagk.greedy_search ("samples", data, index, opts, []);
      endfor
    endfor
  endif
  for c = 1:K
    f = mine(c);
    train = data(folds != f, :);
    if (isempty (opts))
      seedArgs = {};
      if (learn.seeded)
        seedArgs = {"seed", seed};
      endif
      dags(:, :, c) = learn_dag (train, learnArgs{:}, "arity", arity, seedArgs{:},
                                 "verbose", false);
    endif
    net = fit_cpts (dags(:, :, c), train, "arity", arity, "ess", ess);
    total(c) = log_likelihood (net, data(folds == f, :));
    dagk.progress_line (report, "fold %d of %d, %.4f per record", f, numel (held),
                        total(c) / held(f));
  endfor
  out = {dags, total};
endfunction

## The fold (1..k) of each of N records: a random order of the records from the seed, dealt
## round the folds, so that the folds' sizes differ by at most one.
function folds = deal_folds (N, k, seed)
  saved = rand ("state");
  unwind_protect
    rand ("state", double (seed));
    [~, order] = sort (rand (N, 1));
  unwind_protect_cleanup
    rand ("state", saved);
  end_unwind_protect
  folds = zeros (N, 1);
  folds(order) = 1 + mod (0:N-1, k);
endfunction

%!test
%! ## Two binary variables, the graph fixed (1 -> 2 required, nothing else allowed) so that the
%! ## fitted tables can be worked out by hand for each fold.
%! data = [1 1; 1 1; 1 2; 2 2; 2 2; 2 1; 1 1; 2 2];
%! res = cv_loglik (data, "folds", 2, "seed", 3, "whitelist", logical ([0 1; 0 0]),
%!                  "blacklist", logical ([0 0; 1 0]), "ess", 2);
%! expect = zeros (1, 2);
%! for f = 1:2
%!   train = data(res.folds != f, :);
%!   test = data(res.folds == f, :);
%!   ## BDeu posterior means, ess 2: node 1 has 2 cells, node 2 has 4.
%!   p1 = (accumarray (train(:, 1), 1, [2 1]) + 1) / (rows (train) + 2);
%!   c = accumarray (train, 1, [2 2]);
%!   p2 = (c + 0.5) ./ (sum (c, 2) + 1);
%!   expect(f) = mean (log (p1(test(:, 1))) + log (p2(sub2ind ([2 2], test(:, 1), test(:, 2)))));
%! endfor
%! assert (res.fold_size, [4 4]);
%! assert (res.fold_loglik, expect, 1e-12);
%! assert (res.loglik, mean (expect), 1e-12);
%! assert (all (res.dags(1, 2, :)) && nnz (res.dags) == 2);
%!test
%! ## The folds: sizes within one, every record once, the same for the same seed, the caller's
%! ## random state kept.
%! data = 1 + (rand (23, 3) > 0.5);
%! before = rand ("state");
%! a = cv_loglik (data, "folds", 4, "seed", 5);
%! assert (rand ("state"), before);
%! b = cv_loglik (data, "folds", 4, "seed", 5);
%! assert (a.folds, b.folds);
%! assert (a.loglik, b.loglik);
%! assert (sort (a.fold_size), [5 6 6 6]);
%! assert (sum (a.fold_loglik .* a.fold_size) / 23, a.loglik, 1e-12);
%!error <cv_loglik: folds must be a whole number from 2 to 3 \(the records\), not 4> cv_loglik ([1 2; 2 1; 1 1], "folds", 4)
%!error <cv_loglik: folds must be a whole number from 2 to 3> cv_loglik ([1 2; 2 1; 1 1], "folds", 1.5)
%!error <cv_loglik: seed must be a finite whole number, not 0.5> cv_loglik ([1 2; 2 1; 1 1], "folds", 2, "seed", 0.5)
%!error <cv_loglik: data\(2,1\) is 0> cv_loglik ([1 2; 0 1; 1 1], "folds", 2)
%!error <cv_loglik: option "nonsense" does not exist; the options are: folds, seed, verbose, parallel, arity,> cv_loglik ([1 2; 2 1; 1 1], "folds", 2, "nonsense", 1)

%!demo
%! ## Five-fold held-out log-likelihood per record of a chain's records, learned with BDeu and
%! ## with BIC: the closer to zero, the better the learned networks predict new records.
%! rand ("state", 6);
%! u = rand (2000, 3);
%! a = 1 + (u(:, 1) < 0.4);
%! b = 1 + (u(:, 2) < 0.1 + 0.8 * (a == 2));
%! c = 1 + (u(:, 3) < 0.2 + 0.6 * (b == 2));
%! bdeu = cv_loglik ([a b c], "folds", 5);
%! bic = cv_loglik ([a b c], "folds", 5, "score", "bic");
%! printf ("BDeu %.4f, BIC %.4f per record\n", bdeu.loglik, bic.loglik);
