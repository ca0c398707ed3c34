def test_test_wine(): pass
