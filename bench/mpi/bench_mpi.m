## bench_mpi (build, counts, threads)
## Benchmark of the MPI paths, each job launched with mpirun from here:
##   octave-cli --norc --eval "addpath ('bench/mpi'); bench_mpi ('build')"
## with the plug-ins built in the folder `build` (with MPI); the package functions come from
## inst/. The network: bench_boot's random network of 37 variables (arities 2 to 4, up to 4
## parents; tests/refs/random_network.m).
##   1. boot_strength of tabu search, 64 replicates of 10,000 records, "parallel", "mpi", on
##      counts processes (default [1 2 4 8]) of `threads` threads each (default 1): the seconds
##      of the call on rank 0, their ratio to one process, and the bytes that cross per
##      replicate (the graphs and scores gathered); every count's strengths checked against
##      one process's.
##   2. learn_dag (tabu) over 4 shards of 1e6 records each against one process over the 4e6
##      records: the same DAG and score (checked), and the time ratio.
##   3. edge_posteriors' sampler (its defaults: 1.85 million iterations a chain, candidates
##      grown by pilot runs) over 10,000 records, 4 and 8 chains spread over 1, 2 and 4
##      processes: the seconds of the call and of its final run's chains on rank 0, their ratio
##      to one process, the bytes gathered at the end; posteriors, rhat and score rhat checked
##      against one process's, to the bit.
## Each job writes its figures to a scratch file that this function reads.
function bench_mpi (build, counts, threads)
  if (nargin < 1)
    build = "build";
  endif
  if (nargin < 2)
    counts = [1 2 4 8];
  endif
  if (nargin < 3)
    threads = 1;
  endif
  here = fileparts (mfilename ("fullpath"));
  top = fileparts (fileparts (here));
  build = make_absolute_filename (build);
  mpirun = "mpirun --oversubscribe";
  setenv ("OMPI_ALLOW_RUN_AS_ROOT", "1");
  setenv ("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1");
  path = sprintf ("addpath ('%s', '%s', '%s', '%s')", fullfile (build, "mex"),
                  fullfile (top, "inst"), fullfile (top, "tests", "refs"), here);
  printf ("bench_mpi: %d cores, %d thread(s) per process\n", nproc ("all"), threads);
  setenv ("OMP_NUM_THREADS", sprintf ("%d", threads));

  base = [];
  for P = counts
    out = [tempname() ".txt"];
    run_job (sprintf ("%s -n %d octave-cli --norc --quiet --eval \"%s; mpi_bench_job ('boot', '%s')\"",
                      mpirun, P, path, out));
    r = load_figures (out);
    if (isempty (base))
      base = r;
    endif
    same = isequal (r.strength, base.strength);
    printf ("boot_strength, tabu, 64 replicates, 37 variables: %d processes %7.2f s, ratio %.3f, %.0f bytes gathered per replicate, %s\n",
            P, r.seconds, r.seconds / base.seconds, r.bytes, ifelse (same, "same strengths", "STRENGTHS DIFFER"));
  endfor

  out = [tempname() ".txt"];
  run_job (sprintf ("octave-cli --norc --quiet --eval \"%s; mpi_bench_job ('whole', '%s')\"", path, out));
  whole = load_figures (out);
  out = [tempname() ".txt"];
  run_job (sprintf ("%s -n 4 octave-cli --norc --quiet --eval \"%s; mpi_bench_job ('shards', '%s')\"",
                    mpirun, path, out));
  shards = load_figures (out);
  same = isequal (whole.dag, shards.dag) && isequal (whole.score, shards.score);
  printf ("learn_dag, tabu, 37 variables: one process on 4e6 records %.2f s, 4 processes on 1e6 each %.2f s, ratio %.3f, %s\n",
          whole.seconds, shards.seconds, shards.seconds / whole.seconds,
          ifelse (same, "same DAG and score", "DAG OR SCORE DIFFERS"));

  for chains = [4 8]
    base = [];
    for P = [1 2 4]
      out = [tempname() ".txt"];
      run_job (sprintf ("%s -n %d octave-cli --norc --quiet --eval \"%s; mpi_bench_job ('mcmc', '%s', %d)\"",
                        mpirun, P, path, out, chains));
      r = load_figures (out);
      if (isempty (base))
        base = r;
      endif
      same = (isequal (r.post, base.post) && isequaln (r.rhat, base.rhat)
              && isequaln (r.score_rhat, base.score_rhat));
      printf ("edge_posteriors, mcmc, %d chains, 37 variables: %d processes %7.2f s (chains %.2f s), ratio %.3f (chains %.3f), %.0f bytes gathered, %s\n",
              chains, P, r.seconds, r.chains, r.seconds / base.seconds, r.chains / base.chains,
              r.bytes, ifelse (same, "same posteriors and rhat", "POSTERIORS OR RHAT DIFFER"));
    endfor
  endfor
endfunction

function run_job (cmd)
  [status, text] = system ([cmd " 2>&1"]);
  if (status != 0)
    error ("bench_mpi: the job failed:\n%s\n%s", cmd, text);
  endif
endfunction

function r = load_figures (file)
  r = load (file);
  delete (file);
endfunction

function v = ifelse (c, a, b)
  if (c)
    v = a;
  else
    v = b;
  endif
endfunction
