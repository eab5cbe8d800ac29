## mpi_bench_job (what, out, chains)
## One job of bench_mpi, run by every process of it: "boot" (64 tabu replicates spread),
## "whole" (one process, 4e6 records), "shards" (each of the processes its 1e6 records), "mcmc"
## (edge_posteriors' sampler over 10,000 records, `chains` chains spread). Rank 0 saves its
## figures to the file out.
function mpi_bench_job (what, out, chains)
  [rank, count] = mpiInfo ();
  n = 37;
  saved = rand ("state");
  rand ("state", 3);
  arity = 2 + floor (rand (1, n) * 3);
  rand ("state", saved);
  net = random_network (n, 4, arity, 5);
  switch (what)
    case "boot"
      data = sample_bn (net, 10000, 1);
      R = 64;
      mpiBarrier ();
      clock = tic ();
      [strength, ~, info] = boot_strength (data, "replicates", R, "method", "tabu", "parallel", "mpi");
      mpiBarrier ();
      seconds = toc (clock);
      ## What crosses per replicate: its graph (n x n logical) and its score (a double).
      bytes = (n * n + 8) * (count > 1);
      figures = struct ("seconds", seconds, "strength", strength, "bytes", bytes);
    case "whole"
      data = [];
      for b = 1:4
        data = [data; sample_bn(net, 1e6, b)];
      endfor
      clock = tic ();
      [dag, info] = learn_dag (data, "method", "tabu", "verbose", false);
      figures = struct ("seconds", toc (clock), "dag", dag, "score", info.score);
    case "shards"
      block = sample_bn (net, 1e6, rank + 1);
      mpiBarrier ();
      clock = tic ();
      [dag, info] = learn_dag (block, "method", "tabu", "verbose", false, "parallel", "mpi");
      mpiBarrier ();
      figures = struct ("seconds", toc (clock), "dag", dag, "score", info.score);
    case "mcmc"
      data = sample_bn (net, 10000, 1);
      mpiBarrier ();
      clock = tic ();
      [post, info] = edge_posteriors (data, "method", "mcmc", "chains", chains, "seed", 2,
                                      "verbose", false, "parallel", "mpi");
      mpiBarrier ();
      ## What crosses: every chain's two n x n sums and its order, score and statistics.
      figures = struct ("seconds", toc (clock), "chains", info.time.chains, "post", post,
                        "rhat", info.rhat, "score_rhat", info.score_rhat, "rounds", info.rounds,
                        "bytes", (16 * n * n + 4 * n + 33) * chains * (count > 1));
  endswitch
  if (rank == 0)
    save ("-binary", out, "-struct", "figures");
  endif
endfunction
