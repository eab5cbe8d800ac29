## status = mpi_job (what)
## What every process of an MPI job of the tests runs (mpirun -n P octave-cli ...): each result
## of "parallel", "mpi" is compared with the one-process result that the same process computes
## alone, to the bit; every failed check is printed with its process's rank. status is 0 when
## all held on this process. what: "results" (the spread and sharded functions), "failure" (a
## process that fails inside a spread call stops every process with its message; so does one
## that fails alone in a sharded or spread call, or before it, and catches its error), "abort"
## (a process that ends with an error while the others wait in a collective ends the job).
function status = mpi_job (what)
  [rank, count] = mpiInfo ();
  failures = {};
  switch (what)
    case "results"
      failures = results (rank, count);
    case "failure"
      try
        dagk.mpi_collect ("boot_strength", @() fail_on_last (rank, count));
        failures{end+1} = "a failed process did not stop the others";
      catch err
        want = sprintf ("boot_strength: process %d of %d failed: cv_loglik: the last process", count - 1, count);
        if (! strcmp (err.message, want) || ! strcmp (err.identifier, "dagkernels:boot_strength:process_failed"))
          failures{end+1} = sprintf ("message \"%s\"", err.message);
        endif
      end_try_catch
      ## Processes that make different calls under sharded records are stopped alike.
      if (count > 1)
        before = mpiShards (true);
        try
          familyScores ([1 2; 2 1], [2 2], 1 + (rank == 0), 0, "bdeu", 1);
          failures{end+1} = "different families were scored";
        catch err
          if (isempty (strfind (err.message, "did not all pass the same")))
            failures{end+1} = sprintf ("message \"%s\"", err.message);
          endif
        end_try_catch
        mpiShards (before);
        failures = [failures, caught(rank, count)];
      endif
    case "abort"
      if (rank == count - 1)
        error ("the last process stops here");
      endif
      mpiBarrier ();
  endswitch
  for k = 1:numel (failures)
    fprintf (stderr, "process %d of %d: %s\n", rank, count, failures{k});
  endfor
  status = ! isempty (failures);
  if (rank == 0 && ! status)
    printf ("%d processes agree with one\n", count);
  endif
endfunction

function out = fail_on_last (rank, count)
  if (rank == count - 1)
    error ("cv_loglik: the last process");
  endif
  out = {rank};
endfunction

## A failure on process 1 alone, caught there, in each place one can happen: every process ends
## with the error of the call, naming process 1, and none waits for ever (the job's time limit);
## afterwards the processes are still in step. Where every process fails alike, each keeps its
## own error.
function failures = caught (rank, count)
  failures = {};
  top = getenv ("DAGK_SOURCE_DIR");
  asia = read_bif (fullfile (top, "bench", "data", "asia.bif"));
  data = sample_bn (asia, 600, 2);
  block = data(dagk.mpi_share (rows (data), rank, count), :);
  dag = learn_dag (data);
  cycle = dag;
  cycle(1, 2) = true;
  cycle(2, 1) = true;
  one = rank == 1;
  cases = {
    ## A value of its block out of range: refused on process 1 before any collective.
    "learn_dag", @() learn_dag (pick (one, [block; 0 * block(1, :)], block), "parallel", "mpi")
    ## A graph with a cycle, refused on process 1 after the collective of the arities, while the
    ## others wait in the first count of the scores.
    "score_dag", @() score_dag (pick (one, cycle, dag), block, "parallel", "mpi")
    ## An option's value refused on process 1 alone.
    "learn_pc", @() learn_pc (block, "alpha", pick (one, 2, 0.05), "parallel", "mpi")
    ## The chains spread: process 1 refuses its options while the others go on to the chains.
    "edge_posteriors", @() edge_posteriors (data, "method", "mcmc", "iterations", 2000, ...
                                            "chains", pick (one, 0, 3), "verbose", false, ...
                                            "parallel", "mpi")
    ## Process 1 fails before its call and says so; the others are in the call.
    "learn_dag", @() fail_before (one, @() learn_dag (block, "parallel", "mpi"))
  };
  for k = 1:rows (cases)
    want = sprintf ("%s: process 1 of %d failed: ", cases{k, 1}, count);
    try
      cases{k, 2} ();
      failures{end+1} = sprintf ("case %d: no error", k);
    catch err
      if (! strncmp (err.message, want, numel (want))
          || ! strcmp (err.identifier, sprintf ("dagkernels:%s:process_failed", cases{k, 1})))
        failures{end+1} = sprintf ("case %d: %s (%s)", k, err.message, err.identifier);
      endif
    end_try_catch
  endfor
  ## Every process fails alike: each its own error.
  try
    learn_pc (block, "alpha", 2, "parallel", "mpi");
    failures{end+1} = "no error where every process fails";
  catch err
    if (! strcmp (err.identifier, "dagkernels:learn_pc:option_value"))
      failures{end+1} = sprintf ("every process failing: %s (%s)", err.message, err.identifier);
    endif
  end_try_catch
  ## Still in step: a sharded call after the failures gives the one-process result.
  if (! isequal (score_dag (dag, block, "parallel", "mpi"), score_dag (dag, data)))
    failures{end+1} = "a sharded score after the failures differs from one process";
  endif
endfunction

function out = pick (c, a, b)
  if (c)
    out = a;
  else
    out = b;
  endif
endfunction

## Process `one` fails before the call, catches its error and joins the call's first collective
## with it (mpiStatus); the others make the call.
function fail_before (one, call)
  if (one)
    try
      error ("my own work failed");
    catch err
      [first, ~, message] = mpiStatus (err.message);
    end_try_catch
    error ("dagkernels:learn_dag:process_failed", "learn_dag: process %d of %d failed: %s", first,
           nthargout (2, @mpiInfo), message);
  endif
  call ();
endfunction

function failures = results (rank, count)
  failures = {};
  top = getenv ("DAGK_SOURCE_DIR");
  asia = read_bif (fullfile (top, "bench", "data", "asia.bif"));
  sets = {sample_bn(asia, 1000, 3), random_records(900, [2 3 4 2 3 2], 5), ...
          int8(sample_bn (asia, 401, 8))};
  for s = 1:numel (sets)
    data = sets{s};
    N = rows (data);
    ## Spread: replicates and folds.
    [st, di, info] = boot_strength (data, "replicates", 7, "seed", 4);
    [st2, di2, info2] = boot_strength (data, "replicates", 7, "seed", 4, "parallel", "mpi");
    failures = note (failures, isequal ({st, di, info.dags, info.scores, info.families},
                                        {st2, di2, info2.dags, info2.scores, info2.families}),
                     sprintf ("set %d: boot_strength", s));
    if (s == 1)
      a = boot_strength (data, "replicates", 3, "restarts", 1, "method", "tabu");
      b = boot_strength (data, "replicates", 3, "restarts", 1, "method", "tabu", "parallel", "mpi");
      failures = note (failures, isequal (a, b), "boot_strength with restarts");
    endif
    cv = cv_loglik (data, "folds", 5, "seed", 2);
    cv2 = cv_loglik (data, "folds", 5, "seed", 2, "parallel", "mpi");
    failures = note (failures, isequal (rmfield (cv, "time"), rmfield (cv2, "time")),
                     sprintf ("set %d: cv_loglik", s));
    ## Sharded: each process its block of the records.
    block = data(dagk.mpi_share (N, rank, count), :);
    ## Each method with a score that changes with the set (GES with the score-equivalent ones).
    methods = {"hill-climb", "tabu", "exact", "ges", "hybrid"};
    scores = {"k2", "bic", "bdeu"; "bdeu", "k2", "bic"; "bic", "bdeu", "k2"; ...
              "bdeu", "bic", "bdeu"; "k2", "bdeu", "bic"};
    for m = 1:numel (methods)
      if (strcmp (methods{m}, "ges") && s != 2)
        continue;                 # the slowest search, on one set
      endif
      [g, gi] = learn_dag (data, "method", methods{m}, "score", scores{m, s});
      [h, hi] = learn_dag (block, "method", methods{m}, "score", scores{m, s}, "parallel", "mpi");
      failures = note (failures, isequal (g, h) && isequal (gi.score, hi.score)
                                 && isequal (gi.node_scores, hi.node_scores),
                       sprintf ("set %d: learn_dag %s", s, methods{m}));
    endfor
    for score = {"bdeu", "k2", "bic"}
      [t, p] = score_dag (g, data, "score", score{1}, "ess", 3);
      [t2, p2] = score_dag (g, block, "score", score{1}, "ess", 3, "parallel", "mpi");
      failures = note (failures, isequal ([t p], [t2 p2]), sprintf ("set %d: score_dag %s", s, score{1}));
    endfor
    ## Spread: the chains of the sampler, of its pilot runs (set 1, candidates that grow, 5
    ## chains) and with chains that restart after a burn-in of 2 (set 2, 3 chains: one process
    ## of 4 runs none).
    if (s <= 2)
      if (s == 1)
        mc = {"candidates", 3, "iterations", 6000, "samples", 7, "chains", 5};
      else
        mc = {"burn_in", 2, "iterations", 3000, "chains", 3, "samples", 4};
      endif
      mc = [{"method", "mcmc", "seed", 3, "verbose", false}, mc];
      [pm, im] = edge_posteriors (data, mc{:});
      [pm2, im2] = edge_posteriors (data, mc{:}, "parallel", "mpi");
      failures = note (failures, isequal (pm, pm2) && isequaln (rmfield (im, "time"), rmfield (im2, "time")),
                       sprintf ("set %d: edge_posteriors mcmc", s));
      if ((s == 1 && im.rounds == 0) || (s == 2 && ! any (im.restarted)))
        failures{end+1} = sprintf ("set %d: the sampler's case did not arise (rounds %d, restarts %d)",
                                   s, im.rounds, nnz (im.restarted));
      endif
    endif
    for test = {"g2", "x2"}
      [C, ci] = learn_pc (data, "test", test{1});
      [C2, ci2] = learn_pc (block, "test", test{1}, "parallel", "mpi");
      failures = note (failures, isequal (C, C2) && isequal (ci.sepsets, ci2.sepsets)
                                 && ci.tests == ci2.tests, sprintf ("set %d: learn_pc %s", s, test{1}));
    endfor
  endfor
endfunction

function failures = note (failures, ok, text)
  if (! ok)
    failures{end+1} = [text " differs from one process"];
  endif
endfunction
