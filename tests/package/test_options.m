## Each option is refused by one rule, with one wording and one identifier, by every function
## that takes it; each method refuses, by name, every option it does not use, and takes every
## one it does.

%!shared D, calls, valid
%! D = [1 2; 2 1; 1 1; 2 2];
%! file = [tempname() ".csv"];
%! ## Each public function that takes options, called on small arguments with the options a{:}.
%! calls = struct (
%!   "learn_dag",        @(a) learn_dag (D, a{:}),
%!   "learn_ges",        @(a) learn_ges (D, a{:}),
%!   "learn_pc",         @(a) learn_pc (D, a{:}),
%!   "score_dag",        @(a) score_dag (false (2), D, a{:}),
%!   "edge_posteriors",  @(a) edge_posteriors (D, "verbose", false, a{:}),
%!   "boot_strength",    @(a) boot_strength (D, "replicates", 1, a{:}),
%!   "cv_loglik",        @(a) cv_loglik (D, "folds", 2, a{:}),
%!   "fit_cpts",         @(a) fit_cpts (false (2), D, a{:}),
%!   "fit_em",           @(a) fit_cpts (false (2), [D; 1 NaN], "missing", "em", a{:}),
%!   "compare_graphs",   @(a) compare_graphs (false (2), false (2), a{:}),
%!   "averaged_network", @(a) averaged_network (zeros (2), zeros (2), a{:}),
%!   "plot_dag",         @(a) plot_dag (false (2), {"a", "b"}, [file ".dot"], a{:}),
%!   "plot_posteriors",  @(a) plot_posteriors (zeros (2), {"a", "b"}, [file ".png"], a{:}),
%!   "read_records",     @(a) read_records (file, a{:}),
%!   "write_records",    @(a) write_records (file, D, {"a", "b"}, a{:}));
%! ## A value each option takes, for the method tables.
%! valid = struct ("start", false (2), "restarts", 1, "seed", 2, "perturb", 1, "tabu_length", 1,
%!                 "tabu_steps", 1, "candidates", true (2), "family_posteriors", true,
%!                 "chains", 2, "iterations", 20, "burn_in", 1, "thin", 1, "samples", 1, "rounds", 1,
%!                 "prior", "uniform", "verbose", false, "arity", [2 2], "score", "bic",
%!                 "ess", 2, "max_parents", 1, "blacklist", false (2), "whitelist", false (2),
%!                 "solver", "dp", "time_limit", 5, "parallel", "none");

## Option, a value it refuses, the rule as every message states it, the functions that take it
## (fit_em: fit_cpts with "missing", "em"; its identifier is fit_cpts').
%!test
%! learners = {"learn_dag", "boot_strength", "cv_loglik"};
%! graph = "a 2 x 2 logical matrix (one row and column per variable)";
%! cases = {
%!   "seed",        1.5,     "a finite whole number, not 1.5", [learners, {"edge_posteriors"}]
%!   "seed",        NaN,     "a finite whole number, not NaN", [learners, {"edge_posteriors"}]
%!   "verbose",     2,       "true or false (1 or 0), not 2", [learners, {"learn_ges", "learn_pc", "edge_posteriors"}]
%!   "verbose",     [1 1],   "true or false (1 or 0), not a double of size 1x2", [learners, {"learn_ges", "learn_pc", "edge_posteriors"}]
%!   "ess",         0,       "a positive finite number, not 0", [learners, {"learn_ges", "score_dag", "edge_posteriors", "fit_cpts", "fit_em"}]
%!   "ess",         Inf,     "a positive finite number, not Inf", [learners, {"learn_ges", "score_dag", "edge_posteriors", "fit_cpts", "fit_em"}]
%!   "ess",         1i,      "a positive finite number, not the complex number 0+1i", [learners, {"learn_ges", "score_dag", "edge_posteriors", "fit_cpts"}]
%!   "score",       "aic",   "\"bdeu\", \"k2\" or \"bic\", not \"aic\"", [learners, {"learn_ges", "score_dag", "edge_posteriors"}]
%!   "max_parents", -1,      "a whole number of at least 0, or Inf, not -1", [learners, {"learn_ges", "edge_posteriors"}]
%!   "max_parents", [1 2],   "a whole number of at least 0, or Inf, not a double of size 1x2", [learners, {"learn_ges", "edge_posteriors"}]
%!   "blacklist",   [0 2; 0 0], [graph ", not a double of size 2x2"], [learners, {"learn_ges", "edge_posteriors"}]
%!   "whitelist",   [0 NaN; 0 0], [graph ", not a double of size 2x2"], [learners, {"learn_ges", "edge_posteriors"}]
%!   "start",       true(3), [graph ", not a logical of size 3x3"], learners
%!   "candidates",  1.5,     [graph ", or a whole number of at least 0 (candidates per node), not 1.5"], [learners, {"edge_posteriors"}]
%!   "restarts",    -1,      "a whole number from 0 to 10000, not -1", learners
%!   "restarts",    1e9,     "a whole number from 0 to 10000, not 1000000000", learners
%!   "perturb",     0.5,     "a whole number from 0 to 10000, not 0.5", learners
%!   "tabu_steps",  -1,      "a whole number from 0 to 10000, not -1", [learners, {"learn_ges"}]
%!   "tabu_length", Inf,     "a whole number of at least 0, not Inf", [learners, {"learn_ges"}]
%!   "method",      "anneal", "\"hill-climb\", \"tabu\", \"exact\", \"ges\" or \"hybrid\", not \"anneal\"", learners
%!   "method",      "anneal", "\"auto\", \"exact\" or \"mcmc\", not \"anneal\"", {"edge_posteriors"}
%!   "prior",       "flat",  "\"size\" or \"uniform\", not \"flat\"", {"edge_posteriors"}
%!   "family_posteriors", 2, "true or false (1 or 0), not 2", {"edge_posteriors"}
%!   "chains",      0,       "a whole number from 1 to 4096, not 0", {"edge_posteriors"}
%!   "iterations",  0,       "a whole number from 1 to 2147483647, not 0", {"edge_posteriors"}
%!   "iterations",  0,       "a whole number from 1 to 10000, not 0", {"fit_em"}
%!   "burn_in",     -1,      "a whole number of at least 0, not -1", {"edge_posteriors"}
%!   "thin",        0,       "a whole number of at least 1, not 0", {"edge_posteriors"}
%!   "samples",     -1,      "a whole number of at least 0, not -1", {"edge_posteriors"}
%!   "alpha",       1,       "a number strictly between 0 and 1, not 1", {"learn_pc"}
%!   "test",        "z",     "\"g2\" or \"x2\", not \"z\"", {"learn_pc"}
%!   "max_cond",    -1,      "a whole number of at least 0, or Inf, not -1", {"learn_pc"}
%!   "replicates",  0,       "a whole number of at least 1, not 0", {"boot_strength"}
%!   "parallel",    "threads", "\"none\" or \"mpi\", not \"threads\"", {"learn_dag", "learn_pc", "score_dag", "boot_strength", "cv_loglik"}
%!   "folds",       5,       "a whole number from 2 to 4 (the records), not 5", {"cv_loglik"}
%!   "tolerance",   -1,      "a finite number of at least 0, not -1", {"fit_em"}
%!   "names",       {"a"},   "a cell of 2 names, not a cell of size 1x1", {"fit_cpts"}
%!   "missing",     "x",     "\"em\", not \"x\"", {"fit_cpts"}
%!   "missing",     "x",     "\"error\", \"drop\" or \"keep\", not \"x\"", {"read_records"}
%!   "delimiter",   "|",     "\",\", \"\\t\", \";\" or \"auto\", not \"|\"", {"read_records"}
%!   "delimiter",   "|",     "\",\", \"\\t\" or \";\", not \"|\"", {"write_records"}
%!   "cpdag",       NaN,     "true or false (1 or 0), not NaN", {"compare_graphs"}
%!   "cpdag",       2,       "true or false (1 or 0), not 2", {"compare_graphs"}
%!   "threshold",   2,       "a number from 0 to 1, not 2", {"averaged_network"}
%!   "threshold",   NaN,     "a real number, not NaN", {"plot_dag"}
%!   "weights",     ones(3), "a real 2 x 2 matrix, not a double of size 3x3", {"plot_dag"}
%!   "title",       "a\nb",  "one line of text, not \"a\nb\"", {"plot_dag", "plot_posteriors"}
%! };
%! for k = 1:rows (cases)
%!   [name, value, rule, fns] = cases{k, :};
%!   for f = fns
%!     caller = strrep (f{1}, "fit_em", "fit_cpts");
%!     try
%!       calls.(f{1}) ({name, value});
%!       error ("dagkernels:test:not_refused", "%s: %s was not refused", f{1}, name);
%!     catch err
%!       want = sprintf ("%s: %s must be %s", caller, name, rule);
%!       assert (err.message, want);
%!       assert (err.identifier, ["dagkernels:" caller ":option_value"]);
%!     end_try_catch
%!   endfor
%! endfor

## learn_dag's methods, and boot_strength and cv_loglik with them: each option of learn_dag
## that a method does not use is refused in the caller's name, listing the caller's options
## for that method; each one it uses is taken.
%!test
%! learnAll = {};
%! for m = dagk.method_options ("learn_dag")
%!   learnAll = unique ([learnAll, dagk.method_options("learn_dag", m{1})]);
%! endfor
%! own = struct ("learn_dag", {{}}, "boot_strength", {{"replicates", "seed", "verbose", "parallel"}},
%!               "cv_loglik", {{"folds", "seed", "verbose", "parallel"}});
%! for f = fieldnames (own)'
%!   for m = dagk.method_options ("learn_dag")
%!     uses = dagk.method_options ("learn_dag", m{1});
%!     listed = [own.(f{1}), uses(! ismember (uses, own.(f{1})))];
%!     for o = setdiff (learnAll, [uses, own.(f{1})])
%!       try
%!         calls.(f{1}) ({"method", m{1}, o{1}, valid.(o{1})});
%!         error ("dagkernels:test:not_refused", "%s %s: %s not refused", f{1}, m{1}, o{1});
%!       catch err
%!         assert (err.identifier, ["dagkernels:" f{1} ":not_for_method"]);
%!         assert (err.message, sprintf ("%s: option \"%s\" is not used by the \"%s\" method; its options are: %s",
%!                                       f{1}, o{1}, m{1}, strjoin (listed, ", ")));
%!       end_try_catch
%!     endfor
%!   endfor
%! endfor
%! for m = dagk.method_options ("learn_dag")
%!   for o = setdiff (dagk.method_options ("learn_dag", m{1}), {"method", "arity"})
%!     learn_dag (D, "method", m{1}, o{1}, valid.(o{1}));
%!   endfor
%! endfor

## edge_posteriors' two paths; "auto" takes the sampler for a sampler's option and the exact
## path for family_posteriors, never dropping either.
%!test
%! for m = {"exact", "mcmc"}
%!   other = setdiff (dagk.method_options ("edge_posteriors", setdiff ({"exact", "mcmc"}, m){1}),
%!                    dagk.method_options ("edge_posteriors", m{1}));
%!   for o = other
%!     try
%!       edge_posteriors (D, "method", m{1}, o{1}, valid.(o{1}));
%!       error ("dagkernels:test:not_refused", "%s: %s not refused", m{1}, o{1});
%!     catch err
%!       assert (err.identifier, "dagkernels:edge_posteriors:not_for_method");
%!       assert (strncmp (err.message, sprintf ("edge_posteriors: option \"%s\" is not used by the \"%s\" method", o{1}, m{1}), 60));
%!     end_try_catch
%!   endfor
%! endfor
%! [~, info] = edge_posteriors (D, "chains", 2, "iterations", 200);
%! assert (info.method, "mcmc");
%! [~, info] = edge_posteriors (D, "family_posteriors", true);
%! assert (info.method, "exact");
%! [~, info] = edge_posteriors (D);
%! assert (info.method, "exact");

## A name given as "tabu-steps" is the option tabu_steps to every reader of it: GES's tabu
## phase and the hybrid search take it as given.
%!test
%! rand ("seed", 5);
%! X = 1 + (rand (300, 5) < 0.5);
%! X(:, 2) = X(:, 1);
%! [~, a] = learn_ges (X, "tabu-steps", 0);
%! [~, b] = learn_ges (X, "tabu_steps", 0);
%! assert (a.moves.tabu, 0);
%! assert ({a.move_list, a.families_scored}, {b.move_list, b.families_scored});
%! [g1, i1] = learn_dag (X, "method", "hybrid", "Tabu-Steps", 3);
%! [g2, i2] = learn_dag (X, "method", "hybrid", "tabu_steps", 3);
%! assert ({g1, i1.move_list}, {g2, i2.move_list});
