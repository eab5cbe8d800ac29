## Records that keep their meaning from file to answer: a network learned and fitted on one CSV
## file answers for a second file of the same kind, whose columns come in another order and
## which lacks some of the first file's values, exactly as for the first file's own coding; read
## by its own levels instead, the second file is refused where its codes would mean other states.

%!test
%! net = read_bif (fullfile (getenv ("DAGK_SOURCE_DIR"), "bench", "data", "asia.bif"));
%! folder = tempname ();
%! mkdir (folder);
%! unwind_protect
%!   first = fullfile (folder, "first.csv");
%!   write_records (first, sample_bn (net, 3000, 1), net.names, net.states);
%!   [data, names, levels] = read_records (first);
%!   fitted = fit_cpts (learn_dag (data), data, "names", names, "states", levels);
%!   ## The second file: 40 records, its columns reversed, few enough that values go missing.
%!   held = sample_bn (net, 40, 2);
%!   order = numel (names):-1:1;
%!   second = fullfile (folder, "second.csv");
%!   write_records (second, held(:, order), net.names(order), net.states(order));
%!   [own, ownNames, ownLevels] = read_records (second);
%!   assert (any (cellfun ("numel", ownLevels) < cellfun ("numel", levels(order))));
%!   ## Coded by the fitted network: the same codes as the first file's coding would give.
%!   coded = read_records (second, "network", fitted);
%!   recoded = zeros (size (held));
%!   for j = 1:numel (names)
%!     [~, recoded(:, j)] = ismember (net.states{j}(held(:, j)), levels{j});
%!   endfor
%!   assert (coded, recoded);
%!   [ll, per] = log_likelihood (fitted, coded);
%!   assert (per, nthargout (2, @log_likelihood, fitted, recoded));
%!   assert (predict_bn (fitted, coded, "either"), predict_bn (fitted, recoded, "either"));
%!   ## Its own coding, with its names and levels: matched by name, refused where the levels
%!   ## differ, never scored under another meaning of its codes.
%!   try
%!     log_likelihood (fitted, own, "names", ownNames, "levels", ownLevels);
%!     error ("dagkernels:test:not_refused", "a file coded by its own levels was scored");
%!   catch err
%!     assert (err.identifier, "dagkernels:log_likelihood:level_mismatch");
%!   end_try_catch
%!   assert (log_likelihood (fitted, coded(:, order), "names", names(order), "levels",
%!                           levels(order)), ll);
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (folder, "s");
%! end_unwind_protect
